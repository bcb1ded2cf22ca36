{
	"patcher" : {
		"fileversion" : 1,
		"appversion" : {
			"major" : 8,
			"minor" : 5,
			"revision" : 0,
			"architecture" : "x64",
			"modernui" : 1
		},
		"classnamespace" : "box",
		"rect" : [ 100.0, 100.0, 320.0, 240.0 ],
		"bglocked" : 0,
		"openinpresentation" : 0,
		"default_fontsize" : 12.0,
		"default_fontname" : "Arial",
		"gridsize" : [ 15.0, 15.0 ],
		"boxes" : [
			{
				"box" : {
					"id" : "obj-2",
					"maxclass" : "zelvane",
					"numinlets" : 1,
					"numoutlets" : 6,
					"outlettype" : [ "int", "float", "float", "int", "float", "float" ],
					"patching_rect" : [ 36.0, 56.0, 168.0, 32.0 ],
					"target" : "slider1",
					"varname" : "layer"
				}
			},
			{
				"box" : {
					"id" : "obj-1",
					"maxclass" : "slider",
					"numinlets" : 1,
					"numoutlets" : 1,
					"outlettype" : [ "" ],
					"parameter_enable" : 0,
					"patching_rect" : [ 40.0, 60.0, 160.0, 24.0 ],
					"varname" : "slider1"
				}
			},
			{
				"box" : {
					"id" : "obj-3",
					"maxclass" : "newobj",
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 40.0, 140.0, 74.0, 22.0 ],
					"text" : "print layer"
				}
			}
		],
		"lines" : [
			{ "patchline" : { "destination" : [ "obj-3", 0 ], "source" : [ "obj-2", 0 ] } },
			{ "patchline" : { "destination" : [ "obj-3", 0 ], "source" : [ "obj-2", 1 ] } },
			{ "patchline" : { "destination" : [ "obj-3", 0 ], "source" : [ "obj-2", 2 ] } },
			{ "patchline" : { "destination" : [ "obj-3", 0 ], "source" : [ "obj-2", 3 ] } },
			{ "patchline" : { "destination" : [ "obj-3", 0 ], "source" : [ "obj-2", 4 ] } },
			{ "patchline" : { "destination" : [ "obj-3", 0 ], "source" : [ "obj-2", 5 ] } }
		]
	}
}
