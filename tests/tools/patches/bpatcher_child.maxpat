{
	"patcher" : 	{
		"fileversion" : 1,
		"rect" : [ 0.0, 0.0, 110.0, 70.0 ],
		"boxes" : [ {
				"box" : 				{
					"maxclass" : "inlet",
					"id" : "obj-1",
					"numinlets" : 0,
					"numoutlets" : 1,
					"patching_rect" : [ 5.0, 5.0, 30.0, 30.0 ]
				}

			}
, 			{
				"box" : 				{
					"maxclass" : "slider",
					"id" : "obj-2",
					"varname" : "child",
					"value" : 1,
					"numinlets" : 1,
					"numoutlets" : 1,
					"patching_rect" : [ 5.0, 40.0, 100.0, 20.0 ]
				}

			}
		],
		"lines" : [ {
				"patchline" : 				{
					"destination" : [ "obj-2", 0 ],
					"source" : [ "obj-1", 0 ]
				}

			}
		]
	}

}
