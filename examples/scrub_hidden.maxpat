{
	"patcher": {
		"fileversion": 1,
		"appversion": {
			"major": 8,
			"minor": 5,
			"revision": 0,
			"architecture": "x64",
			"modernui": 1
		},
		"classnamespace": "box",
		"rect": [
			100.0,
			100.0,
			520.0,
			300.0
		],
		"bglocked": 0,
		"openinpresentation": 0,
		"default_fontsize": 12.0,
		"default_fontface": 0,
		"default_fontname": "Arial",
		"gridonopen": 1,
		"gridsize": [
			15.0,
			15.0
		],
		"gridsnaponopen": 1,
		"objectsnaponopen": 1,
		"statusbarvisible": 2,
		"toolbarvisible": 1,
		"boxanimatetime": 200,
		"enablehscroll": 1,
		"enablevscroll": 1,
		"devicewidth": 0.0,
		"description": "",
		"digest": "",
		"tags": "",
		"style": "",
		"subpatcher_template": "",
		"showontab": 0,
		"showrootpatcherontab": 0,
		"boxes": [
			{
				"box": {
					"draghide": 1,
					"id": "obj-3",
					"maxclass": "zelvane",
					"numinlets": 1,
					"numoutlets": 6,
					"out_mouseenter": 0,
					"out_mouseleave": 0,
					"out_mousemove": 0,
					"outlettype": [
						"int",
						"float",
						"float",
						"int",
						"float",
						"float"
					],
					"patching_rect": [
						40.0,
						72.0,
						88.0,
						30.0
					],
					"target": "num",
					"varname": "layer"
				}
			},
			{
				"box": {
					"id": "obj-1",
					"linecount": 2,
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						20.0,
						12.0,
						480.0,
						34.0
					],
					"text": "A number box scrubbed by dragging, with the cursor hidden: press on the number and drag up or down as far as you like."
				}
			},
			{
				"box": {
					"id": "obj-2",
					"maxclass": "number",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						"bang"
					],
					"parameter_enable": 0,
					"patching_rect": [
						60.0,
						80.0,
						60.0,
						22.0
					],
					"varname": "num"
				}
			},
			{
				"box": {
					"id": "obj-4",
					"maxclass": "newobj",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						60.0,
						150.0,
						94.0,
						22.0
					],
					"text": "print number"
				}
			},
			{
				"box": {
					"id": "obj-5",
					"linecount": 4,
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						150.0,
						76.0,
						350.0,
						60.0
					],
					"text": "draghide 1: while you drag, the cursor hides and stays where you pressed; the layer adds the movements up and hands the number the positions the hand would have reached."
				}
			},
			{
				"box": {
					"id": "obj-6",
					"linecount": 2,
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						150.0,
						186.0,
						350.0,
						34.0
					],
					"text": "The release comes where the drag ended, and the cursor shows again where it was pressed."
				}
			}
		],
		"lines": [
			{
				"patchline": {
					"destination": [
						"obj-4",
						0
					],
					"source": [
						"obj-2",
						0
					]
				}
			}
		]
	}
}
