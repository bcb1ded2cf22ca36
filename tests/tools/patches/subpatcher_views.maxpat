{"patcher": {"rect": [0.0, 0.0, 300.0, 200.0], "boxes": [
  {"box": {"id": "obj-1", "maxclass": "slider", "varname": "top", "patching_rect": [10.0, 10.0, 100.0, 20.0]}},
  {"box": {"id": "obj-2", "maxclass": "newobj", "text": "p sub", "varname": "sub", "patching_rect": [10.0, 60.0, 60.0, 22.0],
    "patcher": {"rect": [0.0, 0.0, 160.0, 120.0], "boxes": [
      {"box": {"id": "obj-1", "maxclass": "slider", "varname": "fader", "patching_rect": [10.0, 10.0, 100.0, 20.0]}},
      {"box": {"id": "obj-2", "maxclass": "newobj", "text": "p deeper", "varname": "deep", "patching_rect": [10.0, 60.0, 60.0, 22.0],
        "patcher": {"boxes": [
          {"box": {"id": "obj-1", "maxclass": "slider", "varname": "knob", "patching_rect": [20.0, 20.0, 100.0, 20.0]}}
        ], "lines": []}}}
    ], "lines": []}}}
], "lines": []}}
