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
			740.0,
			600.0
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
					"id": "obj-1",
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						20.0,
						12.0,
						600.0,
						20.0
					],
					"text": "zelvane: the tabs above teach the layer, one topic each."
				}
			},
			{
				"box": {
					"id": "obj-2",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							420.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-4",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
									"out_mousedragdelta": 0,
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
										112.0,
										268.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "zelvane: a layer you lay over another object"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "Drag across the slider. The hand touches the layer (dashed), not the slider: the layer reports each event on its outlets, then hands it on, and the slider moves as if touched."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										60.0,
										120.0,
										240.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										340.0,
										116.0,
										380.0,
										34.0
									],
									"text": "target slider1: the layer watches the object whose scripting name is slider1."
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										40.0,
										80.0,
										80.0,
										22.0
									],
									"text": "targetinfo"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										130.0,
										80.0,
										400.0,
										20.0
									],
									"text": "prints what the layer knows of its target in the Max console"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										94.0,
										170.0,
										61.0,
										22.0
									],
									"text": "print x"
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
										60.0,
										206.0,
										94.0,
										22.0
									],
									"text": "print slider"
								}
							},
							{
								"box": {
									"id": "obj-10",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 4,
									"outlettype": [
										"",
										"",
										"",
										""
									],
									"patching_rect": [
										40.0,
										250.0,
										74.0,
										22.0
									],
									"text": "sel 1 2 0"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										40.0,
										290.0,
										47.0,
										22.0
									],
									"text": "press"
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										110.0,
										290.0,
										41.0,
										22.0
									],
									"text": "drag"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										170.0,
										290.0,
										61.0,
										22.0
									],
									"text": "release"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										40.0,
										340.0,
										87.0,
										22.0
									],
									"text": "print event"
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										160.0,
										170.0,
										540.0,
										20.0
									],
									"text": "outlet 1: x of the pointer"
								}
							},
							{
								"box": {
									"id": "obj-16",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										160.0,
										206.0,
										540.0,
										20.0
									],
									"text": "the slider's own output: its value"
								}
							},
							{
								"box": {
									"id": "obj-17",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										240.0,
										250.0,
										480.0,
										34.0
									],
									"text": "outlet 0: what happened, as a code: 1 press, 2 drag, 0 release (the events tab lists them all)"
								}
							},
							{
								"box": {
									"id": "obj-18",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										376.0,
										680.0,
										20.0
									],
									"text": "Open the other tabs for every event, the switches, drags, the wheel, the messages and Live."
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
										"obj-4",
										1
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
										"obj-3",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-10",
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
										"obj-11",
										0
									],
									"source": [
										"obj-10",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-10",
										1
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-13",
										0
									],
									"source": [
										"obj-10",
										2
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-11",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-12",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-13",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						20.0,
						50.0,
						61.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p basic",
					"varname": "basic"
				}
			},
			{
				"box": {
					"id": "obj-3",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							470.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-24",
									"maxclass": "zelvane",
									"mode": 1,
									"numinlets": 1,
									"numoutlets": 6,
									"outlettype": [
										"int",
										"float",
										"float",
										"int",
										"float",
										"float"
									],
									"patching_rect": [
										60.0,
										392.0,
										188.0,
										32.0
									],
									"target": "slider2",
									"varname": "nofocus"
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
									"outlettype": [
										"int",
										"float",
										"float",
										"int",
										"float",
										"float"
									],
									"patching_rect": [
										60.0,
										120.0,
										348.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "every event and its outlets"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "Hover, press, drag, double-click, turn the wheel over the slider; click it and type. Each event sends its values right to left and its code last, out of outlet 0."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										80.0,
										128.0,
										320.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										40.0,
										88.0,
										113.0,
										22.0
									],
									"text": "out_mousemove 0"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										160.0,
										88.0,
										113.0,
										22.0
									],
									"text": "out_mousemove 1"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										290.0,
										88.0,
										430.0,
										20.0
									],
									"text": "moves come often: switch their reports off and on"
								}
							},
							{
								"box": {
									"id": "obj-8",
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
										190.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										56.0,
										216.0,
										66.0,
										20.0
									],
									"text": "code"
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-10",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										128.0,
										190.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										124.0,
										216.0,
										66.0,
										20.0
									],
									"text": "x / key"
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-12",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										196.0,
										190.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										192.0,
										216.0,
										66.0,
										20.0
									],
									"text": "y / char"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "number",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										264.0,
										190.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										260.0,
										216.0,
										66.0,
										20.0
									],
									"text": "modifiers"
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-16",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										332.0,
										190.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-17",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										328.0,
										216.0,
										66.0,
										20.0
									],
									"text": "wheel dx"
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-18",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										400.0,
										190.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-19",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										396.0,
										216.0,
										66.0,
										20.0
									],
									"text": "wheel dy"
								}
							},
							{
								"box": {
									"id": "obj-20",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										440.0,
										124.0,
										280.0,
										34.0
									],
									"text": "outlets 0 to 5, left to right: the code, then what the event carries"
								}
							},
							{
								"box": {
									"id": "obj-21",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										250.0,
										680.0,
										47.0
									],
									"text": "Codes: 0 mouseup, 1 mousedown, 2 mousedrag, 3 mouseenter, 4 mouseleave, 5 mousemove, 6 mousewheel, 7 mousedoubleclick, 8 focusgained, 9 focuslost, 10 mousedragdelta, 11 key, 12 keyup."
								}
							},
							{
								"box": {
									"id": "obj-22",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										304.0,
										680.0,
										47.0
									],
									"text": "Outlets 1 and 2 carry the position, or for keys the key code and the typed character; outlet 3 the modifier keys (1 command, 2 shift, 4 control, 8 alt, 16 left button, 32 right button); outlets 4 and 5 only the wheel's deltas. Focus events send their code alone."
								}
							},
							{
								"box": {
									"id": "obj-23",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										80.0,
										400.0,
										160.0,
										24.0
									],
									"varname": "slider2"
								}
							},
							{
								"box": {
									"id": "obj-25",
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
										440.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-26",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										120.0,
										440.0,
										200.0,
										20.0
									],
									"text": "code"
								}
							},
							{
								"box": {
									"id": "obj-27",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										280.0,
										380.0,
										440.0,
										47.0
									],
									"text": "This layer was made with @mode 1: it never takes the keyboard focus, so clicking it and typing reports no keys. mode is given only when the box is made."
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
										"obj-5",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-4",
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
										"obj-4",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-10",
										0
									],
									"source": [
										"obj-4",
										1
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-4",
										2
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-4",
										3
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-16",
										0
									],
									"source": [
										"obj-4",
										4
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-4",
										5
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-25",
										0
									],
									"source": [
										"obj-24",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						91.0,
						50.0,
						67.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p events",
					"varname": "events"
				}
			},
			{
				"box": {
					"id": "obj-4",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							770.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-32",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
									"outlettype": [
										"int",
										"float",
										"float",
										"int",
										"float",
										"float"
									],
									"patching_rect": [
										24.0,
										616.0,
										268.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "pass_ and out_: what goes on, what comes out"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "Each event has two switches. pass_ hands it on to the target; out_ reports it on the outlets. Turn them off and on here while you use the slider below."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										220.0,
										78.0,
										200.0,
										20.0
									],
									"text": "out_: report on the outlets"
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										540.0,
										78.0,
										190.0,
										20.0
									],
									"text": "pass_: hand on to the slider"
								}
							},
							{
								"box": {
									"attr": "out_mousedown",
									"id": "obj-5",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										106.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mousedrag",
									"id": "obj-6",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										142.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mouseup",
									"id": "obj-7",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										178.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mouseenter",
									"id": "obj-8",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										214.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mouseleave",
									"id": "obj-9",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										250.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mousemove",
									"id": "obj-10",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										286.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mousedoubleclick",
									"id": "obj-11",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										322.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mousewheel",
									"id": "obj-12",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										358.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_focusgained",
									"id": "obj-13",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										394.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_focuslost",
									"id": "obj-14",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										430.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_mousedragdelta",
									"id": "obj-15",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										466.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_key",
									"id": "obj-16",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										502.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "out_keyup",
									"id": "obj-17",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										220.0,
										538.0,
										160.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mousedown",
									"id": "obj-18",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										106.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mousedrag",
									"id": "obj-19",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										142.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mouseup",
									"id": "obj-20",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										178.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mouseenter",
									"id": "obj-21",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										214.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mouseleave",
									"id": "obj-22",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										250.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mousemove",
									"id": "obj-23",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										286.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mousedoubleclick",
									"id": "obj-24",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										322.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_mousewheel",
									"id": "obj-25",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										358.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_focusgained",
									"id": "obj-26",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										394.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_focuslost",
									"id": "obj-27",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										430.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_key",
									"id": "obj-28",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										466.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "pass_keyup",
									"id": "obj-29",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										550.0,
										502.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-30",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										400.0,
										568.0,
										30.0,
										22.0
									],
									"text": "t l"
								}
							},
							{
								"box": {
									"id": "obj-31",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										44.0,
										624.0,
										240.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-33",
									"maxclass": "number",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										24.0,
										684.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-34",
									"maxclass": "number",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										330.0,
										684.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-35",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										84.0,
										684.0,
										200.0,
										20.0
									],
									"text": "event code"
								}
							},
							{
								"box": {
									"id": "obj-36",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										390.0,
										684.0,
										330.0,
										34.0
									],
									"text": "the slider's value: it moves only while pass_ lets the event through"
								}
							},
							{
								"box": {
									"id": "obj-37",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										390.0,
										724.0,
										330.0,
										34.0
									],
									"text": "mousedragdelta has an out_ switch of its own; pass_mousedrag hands on both kinds of drag."
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-18",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-19",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-20",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-21",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-22",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-23",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-24",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-25",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-26",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-27",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-28",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-29",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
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
										"obj-32",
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
										"obj-32",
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
										"obj-32",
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
										"obj-32",
										0
									],
									"source": [
										"obj-9",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-10",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-11",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-12",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-13",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-14",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-15",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-16",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-17",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-30",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-33",
										0
									],
									"source": [
										"obj-32",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-34",
										0
									],
									"source": [
										"obj-31",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						168.0,
						50.0,
						80.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p switches",
					"varname": "switches"
				}
			},
			{
				"box": {
					"id": "obj-5",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							460.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-12",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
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
										282.0,
										268.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "drags: positions, movements, a hidden cursor"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "Set an option, then drag across the slider. Code 2 reports positions, code 10 the movement since the last drag."
								}
							},
							{
								"box": {
									"attr": "dragdelta",
									"id": "obj-3",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										320.0,
										86.0,
										180.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-4",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										510.0,
										82.0,
										220.0,
										34.0
									],
									"text": "hand the slider movements (mousedragdelta) instead of positions"
								}
							},
							{
								"box": {
									"attr": "draghide",
									"id": "obj-5",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										320.0,
										126.0,
										180.0,
										22.0
									]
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
										510.0,
										122.0,
										220.0,
										34.0
									],
									"text": "hide and freeze the cursor while dragging: the layer adds the movements up"
								}
							},
							{
								"box": {
									"attr": "force_shift_drag",
									"id": "obj-7",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										320.0,
										166.0,
										180.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-8",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										510.0,
										162.0,
										220.0,
										34.0
									],
									"text": "every drag handed on carries shift: a fine drag where the target has one"
								}
							},
							{
								"box": {
									"attr": "out_mousedragdelta",
									"id": "obj-9",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										320.0,
										206.0,
										180.0,
										22.0
									]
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
										510.0,
										202.0,
										220.0,
										34.0
									],
									"text": "report code 10, the movement, beside code 2"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										60.0,
										290.0,
										240.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "number",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										40.0,
										350.0,
										48.0,
										22.0
									]
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-14",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										92.0,
										350.0,
										48.0,
										22.0
									]
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-15",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										144.0,
										350.0,
										48.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-16",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										376.0,
										240.0,
										20.0
									],
									"text": "code, x, y (or the movement for 10)"
								}
							},
							{
								"box": {
									"id": "obj-17",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										340.0,
										300.0,
										380.0,
										47.0
									],
									"text": "With draghide the hand can go on dragging at a screen's edge: the cursor stays where the press was and reappears there."
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-3",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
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
										"obj-12",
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
										"obj-12",
										0
									],
									"source": [
										"obj-9",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-13",
										0
									],
									"source": [
										"obj-12",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-12",
										1
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-15",
										0
									],
									"source": [
										"obj-12",
										2
									]
								}
							}
						]
					},
					"patching_rect": [
						258.0,
						50.0,
						61.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p drags",
					"varname": "drags"
				}
			},
			{
				"box": {
					"id": "obj-6",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							400.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-8",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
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
										182.0,
										328.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "the wheel"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										20.0
									],
									"text": "Turn the wheel over the slider. Outlets 4 and 5 carry its deltas, code 6 comes last."
								}
							},
							{
								"box": {
									"attr": "ignorewheel",
									"id": "obj-3",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										300.0,
										76.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "wheel_delta_clip",
									"id": "obj-4",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										300.0,
										110.0,
										170.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-5",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										72.0,
										250.0,
										34.0
									],
									"text": "ignorewheel 1: the layer takes no wheel; it passes to what lies below"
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
										480.0,
										106.0,
										250.0,
										34.0
									],
									"text": "wheel_delta_clip 1: each delta becomes -1, 0 or 1, reported and handed on"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										60.0,
										190.0,
										300.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "number",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										44.0,
										260.0,
										50.0,
										22.0
									]
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-10",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										296.0,
										260.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"format": 6,
									"id": "obj-11",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										360.0,
										260.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										100.0,
										260.0,
										140.0,
										20.0
									],
									"text": "code (6)"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										230.0,
										290.0,
										200.0,
										20.0
									],
									"text": "wheel dx, wheel dy"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										330.0,
										680.0,
										34.0
									],
									"text": "With ignorewheel on, the slider below takes the wheel itself: nothing is reported. pass_mousewheel 0 instead keeps the report and leaves the slider still."
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-8",
										0
									],
									"source": [
										"obj-3",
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
										"obj-4",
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
										"obj-8",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-10",
										0
									],
									"source": [
										"obj-8",
										4
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-11",
										0
									],
									"source": [
										"obj-8",
										5
									]
								}
							}
						]
					},
					"patching_rect": [
						329.0,
						50.0,
						61.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p wheel",
					"varname": "wheel"
				}
			},
			{
				"box": {
					"id": "obj-7",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							620.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-18",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
									"outlettype": [
										"int",
										"float",
										"float",
										"int",
										"float",
										"float"
									],
									"patching_rect": [
										44.0,
										532.0,
										264.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "send: the target handles an event you make"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "send plays an event into the slider as if a hand made it: nothing is reported and no pass_ switch is asked. Values come in the outlets' order: x, y, modifiers."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										84.0,
										153.0,
										22.0
									],
									"text": "send mousedown 80 552"
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										114.0,
										160.0,
										22.0
									],
									"text": "send mousedrag 240 552"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										144.0,
										146.0,
										22.0
									],
									"text": "send mouseup 240 552"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										174.0,
										166.0,
										22.0
									],
									"text": "send mouseenter 100 552"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										204.0,
										160.0,
										22.0
									],
									"text": "send mousemove 120 552"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										234.0,
										113.0,
										22.0
									],
									"text": "send mouseleave"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										264.0,
										206.0,
										22.0
									],
									"text": "send mousedoubleclick 100 552"
								}
							},
							{
								"box": {
									"id": "obj-10",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										294.0,
										173.0,
										22.0
									],
									"text": "send mousedragdelta 10 0"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										324.0,
										212.0,
										22.0
									],
									"text": "send mousewheel 100 552 0 0 -1"
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										354.0,
										120.0,
										22.0
									],
									"text": "send focusgained"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										384.0,
										107.0,
										22.0
									],
									"text": "send focuslost"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										414.0,
										107.0,
										22.0
									],
									"text": "send key 30 49"
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										444.0,
										133.0,
										22.0
									],
									"text": "send keyup 30 49 0"
								}
							},
							{
								"box": {
									"id": "obj-16",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										474.0,
										87.0,
										22.0
									],
									"text": "send set 64"
								}
							},
							{
								"box": {
									"id": "obj-17",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										60.0,
										540.0,
										240.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-19",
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
										584.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-20",
									"linecount": 4,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										84.0,
										300.0,
										60.0
									],
									"text": "Press at 80, drag to 240, let go: the slider follows. The positions are the patcher's, as a hand's would be. mousewheel needs all five values: x, y, modifiers, dx, dy."
								}
							},
							{
								"box": {
									"id": "obj-21",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										160.0,
										240.0,
										34.0
									],
									"text": "key: key code, character, modifiers."
								}
							},
							{
								"box": {
									"id": "obj-22",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										200.0,
										200.0,
										34.0
									],
									"text": "Any other word is sent to the target as it is: send set 64."
								}
							},
							{
								"box": {
									"id": "obj-23",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										120.0,
										584.0,
										330.0,
										20.0
									],
									"text": "the slider's value"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-3",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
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
										"obj-18",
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
										"obj-18",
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
										"obj-18",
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
										"obj-18",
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
										"obj-18",
										0
									],
									"source": [
										"obj-9",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-10",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-11",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-12",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-13",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-14",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-15",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-18",
										0
									],
									"source": [
										"obj-16",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-19",
										0
									],
									"source": [
										"obj-17",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						400.0,
						50.0,
						54.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p send",
					"varname": "send"
				}
			},
			{
				"box": {
					"id": "obj-8",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							360.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-10",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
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
										182.0,
										268.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "the target's value"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "setvalue sets the slider's value without touching it, addtovalue adds to it, targetinfo tells in the Max console what the layer knows of it."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "number",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										40.0,
										84.0,
										50.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										40.0,
										120.0,
										87.0,
										22.0
									],
									"text": "setvalue $1"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										134.0,
										120.0,
										94.0,
										22.0
									],
									"text": "setvalue 100"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										236.0,
										120.0,
										100.0,
										22.0
									],
									"text": "addtovalue 10"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										346.0,
										120.0,
										107.0,
										22.0
									],
									"text": "addtovalue -10"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										460.0,
										120.0,
										80.0,
										22.0
									],
									"text": "targetinfo"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										60.0,
										190.0,
										240.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-11",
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
										250.0,
										56.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										120.0,
										250.0,
										400.0,
										20.0
									],
									"text": "the slider sends its new value, as when it is touched"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										100.0,
										84.0,
										380.0,
										20.0
									],
									"text": "a number to set"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										290.0,
										680.0,
										34.0
									],
									"text": "Both need an object with a value (getvalueof and setvalueof): a slider, a number box, a dial. addtovalue adds each number to the element at its place."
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
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-10",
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
										"obj-10",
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
										"obj-10",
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
										"obj-10",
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
										"obj-10",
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
										"obj-11",
										0
									],
									"source": [
										"obj-9",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						464.0,
						50.0,
						61.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p value",
					"varname": "value"
				}
			},
			{
				"box": {
					"id": "obj-9",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							580.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-17",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
									"outlettype": [
										"int",
										"float",
										"float",
										"int",
										"float",
										"float"
									],
									"patching_rect": [
										44.0,
										512.0,
										264.0,
										32.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "the cursor and the pointer"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "The cursor messages choose the cursor shown over the layer, the target, the patcher or every box, by number or an image file's name; setcursorpos moves the pointer."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "number",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"parameter_enable": 0,
									"patching_rect": [
										470.0,
										80.0,
										50.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										526.0,
										80.0,
										200.0,
										20.0
									],
									"text": "a cursor number"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										112.0,
										74.0,
										22.0
									],
									"text": "cursor $1"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										142.0,
										113.0,
										22.0
									],
									"text": "cursor_target 3"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										172.0,
										120.0,
										22.0
									],
									"text": "cursor_patcher 4"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										202.0,
										120.0,
										22.0
									],
									"text": "cursor_objects 6"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										232.0,
										94.0,
										22.0
									],
									"text": "cursor_all 1"
								}
							},
							{
								"box": {
									"id": "obj-10",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										262.0,
										80.0,
										22.0
									],
									"text": "hidecursor"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										292.0,
										80.0,
										22.0
									],
									"text": "showcursor"
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										322.0,
										199.0,
										22.0
									],
									"text": "setcursorpos_patcher 200 500"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										352.0,
										160.0,
										22.0
									],
									"text": "setcursorpos_box 10 10"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										382.0,
										206.0,
										22.0
									],
									"text": "setcursorpos_targetbox 120 12"
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										470.0,
										412.0,
										193.0,
										22.0
									],
									"text": "setcursorpos_screen 400 300"
								}
							},
							{
								"box": {
									"id": "obj-16",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										60.0,
										520.0,
										240.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-18",
									"linecount": 6,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										84.0,
										300.0,
										88.0
									],
									"text": "Cursors: 0 none, 1 arrow, 2 wait, 3 I-beam, 4 crosshair, 5 copying, 6 pointing hand, 7 dragging hand, 8 left-right, 9 up-down, 10 four-way, 11 to 14 the top, bottom, left and right edges, 15 to 18 the top-left, top-right, bottom-left and bottom-right corners."
								}
							},
							{
								"box": {
									"id": "obj-19",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										180.0,
										240.0,
										47.0
									],
									"text": "cursor arrow.png 8 8: an image found on the search path, its hot spot at 8, 8."
								}
							},
							{
								"box": {
									"id": "obj-20",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										236.0,
										200.0,
										34.0
									],
									"text": "Every hidecursor needs its own showcursor."
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-5",
										0
									],
									"source": [
										"obj-3",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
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
										"obj-17",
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
										"obj-17",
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
										"obj-17",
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
										"obj-17",
										0
									],
									"source": [
										"obj-9",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
										0
									],
									"source": [
										"obj-10",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
										0
									],
									"source": [
										"obj-11",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
										0
									],
									"source": [
										"obj-12",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
										0
									],
									"source": [
										"obj-13",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
										0
									],
									"source": [
										"obj-14",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
										0
									],
									"source": [
										"obj-15",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						535.0,
						50.0,
						67.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p cursor",
					"varname": "cursor"
				}
			},
			{
				"box": {
					"id": "obj-10",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							420.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-9",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
									"outlettype": [
										"int",
										"float",
										"float",
										"int",
										"float",
										"float"
									],
									"patching_rect": [
										60.0,
										160.0,
										200.0,
										24.0
									],
									"target": "slider1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "placement and menus"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										34.0
									],
									"text": "target names the object to watch; putontop lays the layer exactly over it and brings it to the front. bang looks the name up again, after the target was renamed."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										40.0,
										84.0,
										173.0,
										22.0
									],
									"text": "target slider2, putontop"
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										220.0,
										84.0,
										160.0,
										22.0
									],
									"text": "target menu1, putontop"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										390.0,
										84.0,
										173.0,
										22.0
									],
									"text": "target slider1, putontop"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										575.0,
										84.0,
										41.0,
										22.0
									],
									"text": "bang"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										630.0,
										84.0,
										74.0,
										22.0
									],
									"text": "closemenu"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										60.0,
										160.0,
										200.0,
										24.0
									],
									"varname": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-10",
									"maxclass": "slider",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										300.0,
										220.0,
										200.0,
										24.0
									],
									"varname": "slider2"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"items": [
										"one",
										",",
										"two",
										",",
										"three"
									],
									"maxclass": "umenu",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"int",
										"",
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										540.0,
										220.0,
										120.0,
										22.0
									],
									"varname": "menu1"
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										270.0,
										162.0,
										120.0,
										20.0
									],
									"text": "slider1"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										300.0,
										196.0,
										120.0,
										20.0
									],
									"text": "slider2"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										540.0,
										196.0,
										120.0,
										20.0
									],
									"text": "menu1"
								}
							},
							{
								"box": {
									"id": "obj-15",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										540.0,
										250.0,
										190.0,
										34.0
									],
									"text": "closemenu closes any open menu"
								}
							},
							{
								"box": {
									"id": "obj-16",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										260.0,
										460.0,
										34.0
									],
									"text": "Over the menu, a press opens it as usual. A layer that was put elsewhere stays there: putontop again after moving the target."
								}
							},
							{
								"box": {
									"id": "obj-17",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										310.0,
										460.0,
										34.0
									],
									"text": "While the name matches no object, the layer stays silent for the events it would hand on, and the Max console warns at each try."
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-9",
										0
									],
									"source": [
										"obj-3",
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
										"obj-4",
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
										"obj-5",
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
										"obj-6",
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
										"obj-7",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						612.0,
						50.0,
						87.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p placement",
					"varname": "placement"
				}
			},
			{
				"box": {
					"id": "obj-11",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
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
							0.0,
							26.0,
							740.0,
							380.0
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"id": "obj-8",
									"maxclass": "zelvane",
									"numinlets": 1,
									"numoutlets": 6,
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
										60.0,
										218.0,
										72.0,
										56.0
									],
									"target": "dial1",
									"varname": "layer"
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 16.0,
									"id": "obj-1",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										12.0,
										600.0,
										20.0
									],
									"text": "inside Live"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										20.0,
										38.0,
										700.0,
										47.0
									],
									"text": "In a Max for Live device the layer works over Live's own controls. There, a right press handed on opens the control's context menu, and the control gets the keyboard focus after each press, as when it is touched."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "live.tab",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"",
										"",
										"float"
									],
									"parameter_enable": 1,
									"patching_rect": [
										40.0,
										100.0,
										200.0,
										20.0
									],
									"saved_attribute_attributes": {
										"valueof": {
											"parameter_longname": "pick",
											"parameter_shortname": "pick",
											"parameter_type": 2,
											"parameter_enum": [
												"dial1",
												"num1"
											],
											"parameter_mmax": 1
										}
									},
									"varname": "pick"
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
										40.0,
										136.0,
										107.0,
										22.0
									],
									"text": "prepend target"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										""
									],
									"patching_rect": [
										40.0,
										170.0,
										94.0,
										22.0
									],
									"text": "t putontop l"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										250.0,
										100.0,
										470.0,
										20.0
									],
									"text": "choose the control the layer lies over"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "live.dial",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"float"
									],
									"parameter_enable": 1,
									"patching_rect": [
										80.0,
										226.0,
										44.0,
										48.0
									],
									"saved_attribute_attributes": {
										"valueof": {
											"parameter_longname": "dial1",
											"parameter_shortname": "dial1",
											"parameter_type": 0,
											"parameter_mmax": 127.0
										}
									},
									"varname": "dial1"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "live.numbox",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"float"
									],
									"parameter_enable": 1,
									"patching_rect": [
										160.0,
										236.0,
										50.0,
										15.0
									],
									"saved_attribute_attributes": {
										"valueof": {
											"parameter_longname": "num1",
											"parameter_shortname": "num1",
											"parameter_type": 0,
											"parameter_mmax": 127.0
										}
									},
									"varname": "num1"
								}
							},
							{
								"box": {
									"id": "obj-10",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										212.0,
										232.0,
										36.0,
										20.0
									],
									"text": "num1"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										240.0,
										48.0,
										20.0
									],
									"text": "dial1"
								}
							},
							{
								"box": {
									"id": "obj-12",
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
										300.0,
										50.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "live.numbox",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"float"
									],
									"parameter_enable": 1,
									"patching_rect": [
										140.0,
										300.0,
										50.0,
										15.0
									],
									"saved_attribute_attributes": {
										"valueof": {
											"parameter_longname": "shown",
											"parameter_shortname": "shown",
											"parameter_type": 0,
											"parameter_mmax": 127.0
										}
									},
									"varname": "shown"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										250.0,
										226.0,
										470.0,
										34.0
									],
									"text": "Each control that should take a layer needs a scripting name; in a device the names stay inside it, so two copies of a device do not meet."
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										40.0,
										330.0,
										680.0,
										20.0
									],
									"text": "event code and the dial's value"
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
										1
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
										"obj-8",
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
										"obj-5",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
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
										"obj-13",
										0
									],
									"source": [
										"obj-7",
										0
									]
								}
							}
						]
					},
					"patching_rect": [
						709.0,
						50.0,
						54.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"text": "p live",
					"varname": "live"
				}
			}
		],
		"lines": []
	}
}
