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
					"pass_mousewheel": 0,
					"patching_rect": [
						20.0,
						62.0,
						228.0,
						32.0
					],
					"target": "slider1",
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
					"text": "A slider that takes the wheel only while shift is held. Without shift the wheel does nothing; a drag works as ever."
				}
			},
			{
				"box": {
					"id": "obj-2",
					"maxclass": "slider",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"parameter_enable": 0,
					"patching_rect": [
						40.0,
						70.0,
						200.0,
						24.0
					],
					"varname": "slider1"
				}
			},
			{
				"box": {
					"id": "obj-4",
					"maxclass": "newobj",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						152.0,
						130.0,
						34.0,
						22.0
					],
					"text": "% 4"
				}
			},
			{
				"box": {
					"id": "obj-5",
					"maxclass": "newobj",
					"numinlets": 3,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"patching_rect": [
						152.0,
						164.0,
						74.0,
						22.0
					],
					"text": "split 2 3"
				}
			},
			{
				"box": {
					"id": "obj-6",
					"maxclass": "newobj",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						152.0,
						200.0,
						34.0,
						22.0
					],
					"text": "t 1"
				}
			},
			{
				"box": {
					"id": "obj-7",
					"maxclass": "newobj",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						218.0,
						200.0,
						34.0,
						22.0
					],
					"text": "t 0"
				}
			},
			{
				"box": {
					"id": "obj-8",
					"maxclass": "newobj",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						4.0,
						250.0,
						166.0,
						22.0
					],
					"text": "prepend pass_mousewheel"
				}
			},
			{
				"box": {
					"id": "obj-9",
					"maxclass": "newobj",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						40.0,
						130.0,
						94.0,
						22.0
					],
					"text": "print slider"
				}
			},
			{
				"box": {
					"id": "obj-10",
					"linecount": 2,
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						270.0,
						66.0,
						240.0,
						34.0
					],
					"text": "pass_mousewheel starts off: the layer keeps the wheel from the slider"
				}
			},
			{
				"box": {
					"id": "obj-11",
					"linecount": 6,
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						260.0,
						130.0,
						250.0,
						88.0
					],
					"text": "Outlet 3 sends the modifiers before the layer hands an event on. Shift is the bit of value 2: % 4 and split 2 3 find it, and the layer turns pass_mousewheel on or off in time for this very turn of the wheel."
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
						"obj-3",
						3
					]
				}
			},
			{
				"patchline": {
					"destination": [
						"obj-5",
						0
					],
					"source": [
						"obj-4",
						0
					]
				}
			},
			{
				"patchline": {
					"destination": [
						"obj-6",
						0
					],
					"source": [
						"obj-5",
						0
					]
				}
			},
			{
				"patchline": {
					"destination": [
						"obj-7",
						0
					],
					"source": [
						"obj-5",
						1
					]
				}
			},
			{
				"patchline": {
					"destination": [
						"obj-8",
						0
					],
					"source": [
						"obj-6",
						0
					]
				}
			},
			{
				"patchline": {
					"destination": [
						"obj-8",
						0
					],
					"source": [
						"obj-7",
						0
					]
				}
			},
			{
				"patchline": {
					"destination": [
						"obj-3",
						0
					],
					"source": [
						"obj-8",
						0
					]
				}
			},
			{
				"patchline": {
					"destination": [
						"obj-9",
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
