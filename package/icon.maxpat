{
	"patcher" : {
		"fileversion" : 1,
		"rect" : [ 100.0, 100.0, 128.0, 128.0 ],
		"boxes" : [
			{
				"box" : {
					"id" : "obj-1",
					"maxclass" : "zelvane",
					"numinlets" : 1,
					"numoutlets" : 6,
					"outlettype" : [ "int", "float", "float", "int", "float", "float" ],
					"patching_rect" : [ 14.0, 40.0, 100.0, 36.0 ],
					"target" : "fader",
					"varname" : "layer"
				}
			},
			{
				"box" : {
					"id" : "obj-2",
					"maxclass" : "slider",
					"numinlets" : 1,
					"numoutlets" : 1,
					"orientation" : 1,
					"outlettype" : [ "" ],
					"parameter_enable" : 0,
					"patching_rect" : [ 18.0, 44.0, 92.0, 28.0 ],
					"varname" : "fader"
				}
			}
		],
		"lines" : [ ]
	}
}
