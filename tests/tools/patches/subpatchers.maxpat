{
	"patcher" : 	{
		"fileversion" : 1,
		"rect" : [ 60.0, 60.0, 320.0, 200.0 ],
		"boxes" : [ {
				"box" : 				{
					"maxclass" : "message",
					"id" : "obj-1",
					"varname" : "a",
					"text" : "5",
					"numinlets" : 2,
					"numoutlets" : 1,
					"patching_rect" : [ 20.0, 20.0, 30.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "message",
					"id" : "obj-2",
					"varname" : "b",
					"text" : "7",
					"numinlets" : 2,
					"numoutlets" : 1,
					"patching_rect" : [ 80.0, 20.0, 30.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "newobj",
					"id" : "obj-3",
					"text" : "p inner",
					"numinlets" : 2,
					"numoutlets" : 1,
					"patching_rect" : [ 20.0, 70.0, 90.0, 22.0 ],
					"patcher" : {
					"fileversion" : 1,
					"rect" : [ 0.0, 0.0, 300.0, 200.0 ],
					"boxes" : [ {
							"box" : 							{
								"maxclass" : "inlet",
								"id" : "obj-1",
								"numinlets" : 0,
								"numoutlets" : 1,
								"patching_rect" : [ 100.0, 10.0, 30.0, 30.0 ]
							}

						}
, 						{
							"box" : 							{
								"maxclass" : "inlet",
								"id" : "obj-2",
								"numinlets" : 0,
								"numoutlets" : 1,
								"patching_rect" : [ 20.0, 10.0, 30.0, 30.0 ]
							}

						}
, 						{
							"box" : 							{
								"maxclass" : "zelvane",
								"id" : "obj-4",
								"varname" : "layer",
								"target" : "fader",
								"numinlets" : 1,
								"numoutlets" : 6,
								"patching_rect" : [ 16.0, 56.0, 148.0, 28.0 ]
							}

						}
, 						{
							"box" : 							{
								"maxclass" : "slider",
								"id" : "obj-3",
								"varname" : "fader",
								"value" : 0,
								"numinlets" : 1,
								"numoutlets" : 1,
								"patching_rect" : [ 20.0, 60.0, 140.0, 20.0 ]
							}

						}
, 						{
							"box" : 							{
								"maxclass" : "recorder",
								"id" : "obj-5",
								"varname" : "second",
								"patching_rect" : [ 100.0, 100.0, 60.0, 22.0 ]
							}

						}
, 						{
							"box" : 							{
								"maxclass" : "outlet",
								"id" : "obj-6",
								"numinlets" : 1,
								"numoutlets" : 0,
								"patching_rect" : [ 20.0, 140.0, 30.0, 30.0 ]
							}

						}
					],
					"lines" : [ {
							"patchline" : 							{
								"destination" : [ "obj-3", 0 ],
								"source" : [ "obj-2", 0 ]
							}

						}
, 						{
							"patchline" : 							{
								"destination" : [ "obj-5", 0 ],
								"source" : [ "obj-1", 0 ]
							}

						}
, 						{
							"patchline" : 							{
								"destination" : [ "obj-6", 0 ],
								"source" : [ "obj-3", 0 ]
							}

						}
					]
				}
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "recorder",
					"id" : "obj-4",
					"varname" : "heard",
					"patching_rect" : [ 20.0, 120.0, 60.0, 22.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "bpatcher",
					"id" : "obj-5",
					"embed" : 1,
					"numinlets" : 0,
					"numoutlets" : 0,
					"patching_rect" : [ 150.0, 20.0, 110.0, 30.0 ],
					"patcher" : {
					"fileversion" : 1,
					"rect" : [ 0.0, 0.0, 110.0, 30.0 ],
					"boxes" : [ {
							"box" : 							{
								"maxclass" : "slider",
								"id" : "obj-1",
								"varname" : "inside",
								"numinlets" : 1,
								"numoutlets" : 1,
								"patching_rect" : [ 5.0, 5.0, 100.0, 20.0 ]
							}

						}
					],
					"lines" : [ ]
				}
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "bpatcher",
					"id" : "obj-6",
					"name" : "bpatcher_child.maxpat",
					"numinlets" : 1,
					"numoutlets" : 1,
					"patching_rect" : [ 150.0, 70.0, 110.0, 30.0 ]
				}

			}
		],
		"lines" : [ {
				"patchline" : 				{
					"destination" : [ "obj-3", 0 ],
					"source" : [ "obj-1", 0 ]
				}

			}
, 			{
				"patchline" : 				{
					"destination" : [ "obj-3", 1 ],
					"source" : [ "obj-2", 0 ]
				}

			}
, 			{
				"patchline" : 				{
					"destination" : [ "obj-4", 0 ],
					"source" : [ "obj-3", 0 ]
				}

			}
, 			{
				"patchline" : 				{
					"destination" : [ "obj-6", 0 ],
					"source" : [ "obj-2", 0 ]
				}

			}
		]
	}

}
