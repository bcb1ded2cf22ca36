{
	"patcher" : 	{
		"fileversion" : 1,
		"rect" : [ 40.0, 60.0, 420.0, 260.0 ],
		"openinpresentation" : 0,
		"boxes" : [ 			{
				"box" : 				{
					"maxclass" : "recorder",
					"id" : "obj-1",
					"varname" : "under_panel",
					"patching_rect" : [ 20.0, 20.0, 60.0, 60.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 10.0, 10.0, 60.0, 60.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "panel",
					"id" : "obj-2",
					"varname" : "backdrop",
					"background" : 1,
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 10.0, 10.0, 180.0, 100.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 0.0, 0.0, 200.0, 90.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "panel",
					"id" : "obj-4",
					"varname" : "ghost",
					"hidden" : 1,
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 210.0, 10.0, 80.0, 80.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "recorder",
					"id" : "obj-3",
					"varname" : "under_ghost",
					"patching_rect" : [ 220.0, 20.0, 60.0, 60.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "panel",
					"id" : "obj-6",
					"varname" : "glass",
					"ignoreclick" : 1,
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 310.0, 10.0, 80.0, 80.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "recorder",
					"id" : "obj-5",
					"varname" : "under_glass",
					"patching_rect" : [ 320.0, 20.0, 60.0, 60.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "panel",
					"id" : "obj-8",
					"varname" : "lid",
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 10.0, 140.0, 80.0, 80.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "recorder",
					"id" : "obj-7",
					"varname" : "under_lid",
					"patching_rect" : [ 20.0, 150.0, 60.0, 60.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "message",
					"id" : "obj-9",
					"varname" : "msg",
					"text" : "1 2",
					"numinlets" : 2,
					"numoutlets" : 1,
					"patching_rect" : [ 220.0, 150.0, 50.0, 22.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 100.0, 40.0, 50.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "newobj",
					"id" : "obj-10",
					"text" : "cycle~ 440",
					"numinlets" : 2,
					"numoutlets" : 1,
					"outlettype" : [ "" ],
					"patching_rect" : [ 220.0, 200.0, 60.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "comment",
					"id" : "obj-11",
					"text" : "a comment shown in presentation",
					"numinlets" : 1,
					"numoutlets" : 0,
					"patching_rect" : [ 300.0, 150.0, 110.0, 20.0 ],
					"presentation" : 1,
					"presentation_rect" : [ 10.0, 75.0, 180.0, 20.0 ]
				}

			}
 ],
		"lines" : [ 			{
				"patchline" : 				{
					"destination" : [ "obj-10", 0 ],
					"source" : [ "obj-9", 0 ]
				}

			}
, 			{
				"patchline" : 				{
					"destination" : [ "obj-5", 0 ],
					"source" : [ "obj-10", 0 ]
				}

			}
 ]
	}

}
