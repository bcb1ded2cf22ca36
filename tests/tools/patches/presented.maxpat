{
	"patcher" : 	{
		"fileversion" : 1,
		"rect" : [ 80.0, 80.0, 280.0, 200.0 ],
		"openinpresentation" : 1,
		"boxes" : [ 			{
				"box" : 				{
					"maxclass" : "message",
					"id" : "obj-1",
					"varname" : "go",
					"text" : "64",
					"numinlets" : 2,
					"numoutlets" : 1,
					"patching_rect" : [ 20.0, 20.0, 40.0, 22.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 20.0, 16.0, 40.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "message",
					"id" : "obj-2",
					"varname" : "low",
					"text" : "8",
					"numinlets" : 2,
					"numoutlets" : 1,
					"patching_rect" : [ 80.0, 20.0, 40.0, 22.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 140.0, 16.0, 40.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "zelvane",
					"id" : "obj-4",
					"varname" : "layer",
					"target" : "fader",
					"numinlets" : 1,
					"numoutlets" : 6,
					"outlettype" : [ "int", "float", "float", "int", "float", "float" ],
					"patching_rect" : [ 16.0, 76.0, 168.0, 32.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 16.0, 66.0, 208.0, 32.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "slider",
					"id" : "obj-3",
					"varname" : "fader",
					"numinlets" : 1,
					"numoutlets" : 1,
					"outlettype" : [ "" ],
					"patching_rect" : [ 20.0, 80.0, 160.0, 24.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 20.0, 70.0, 200.0, 24.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "number",
					"id" : "obj-5",
					"varname" : "shown",
					"numinlets" : 1,
					"numoutlets" : 2,
					"outlettype" : [ "", "bang" ],
					"patching_rect" : [ 200.0, 150.0, 50.0, 22.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 60.0, 120.0, 50.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "comment",
					"id" : "obj-6",
					"text" : "drag the slider, or click a message",
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 20.0, 200.0, 220.0, 20.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 20.0, 160.0, 240.0, 20.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "panel",
					"id" : "obj-7",
					"hidden" : 1,
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 200.0, 20.0, 60.0, 40.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 200.0, 110.0, 60.0, 40.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "newobj",
					"id" : "obj-8",
					"text" : "print layer",
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 20.0, 240.0, 80.0, 22.0 ]
				}

			}
		],
		"lines" : [ 			{
				"patchline" : 				{
					"destination" : [ "obj-3", 0 ],
					"source" : [ "obj-1", 0 ]
				}

			}
, 			{
				"patchline" : 				{
					"destination" : [ "obj-3", 0 ],
					"source" : [ "obj-2", 0 ]
				}

			}
, 			{
				"patchline" : 				{
					"destination" : [ "obj-5", 0 ],
					"source" : [ "obj-3", 0 ]
				}

			}
, 			{
				"patchline" : 				{
					"destination" : [ "obj-8", 0 ],
					"source" : [ "obj-4", 0 ]
				}

			}
		]
	}

}
