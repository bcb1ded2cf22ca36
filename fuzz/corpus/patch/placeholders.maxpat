{
	"patcher": {
		"fileversion": 1,
		"rect": [
			0.0,
			0.0,
			400.0,
			300.0
		],
		"dependency_cache": [],
		"autosave": 0,
		"boxes": [
			{
				"box": {
					"id": "a",
					"maxclass": "newobj",
					"text": "metro 100",
					"patching_rect": [
						0,
						0,
						50,
						20
					]
				}
			},
			{
				"box": {
					"id": "b",
					"maxclass": "panel",
					"patching_rect": [
						0,
						0,
						50,
						20
					],
					"bgcolor": [
						0.1,
						0.2,
						0.3,
						1.0
					],
					"varname": "bg"
				}
			},
			{
				"box": {
					"id": "c",
					"maxclass": "newobj",
					"text": "p sub",
					"patcher": {
						"boxes": [],
						"lines": []
					},
					"patching_rect": [
						0,
						30,
						50,
						20
					]
				}
			},
			{
				"box": {
					"id": "d",
					"maxclass": "slider",
					"patching_rect": [
						0,
						60,
						50,
						20
					],
					"size": 128,
					"floatoutput": 1,
					"nested": [
						[
							1,
							2
						],
						{
							"k": "v"
						}
					]
				}
			}
		],
		"lines": [
			{
				"patchline": {
					"source": [
						"a",
						0
					],
					"destination": [
						"d",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"d",
						3
					],
					"destination": [
						"a",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"x",
						0
					],
					"destination": [
						"d",
						0
					]
				}
			}
		]
	}
}