{
 "patcher": {
  "rect": [
   0.0,
   0.0,
   300.0,
   200.0
  ],
  "boxes": [
   {
    "box": {
     "id": "obj-1",
     "maxclass": "slider",
     "varname": "top",
     "patching_rect": [
      10.0,
      10.0,
      60.0,
      20.0
     ]
    }
   },
   {
    "box": {
     "id": "obj-2",
     "maxclass": "bpatcher",
     "varname": "bp",
     "offset": [
      10.0,
      5.0
     ],
     "patching_rect": [
      100.0,
      20.0,
      80.0,
      40.0
     ],
     "patcher": {
      "rect": [
       0.0,
       0.0,
       200.0,
       100.0
      ],
      "boxes": [
       {
        "box": {
         "id": "obj-2",
         "maxclass": "zelvane",
         "varname": "layer",
         "target": "inside",
         "out_mousemove": 0,
         "out_mouseenter": 0,
         "patching_rect": [
          10.0,
          10.0,
          100.0,
          20.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-1",
         "maxclass": "slider",
         "varname": "inside",
         "patching_rect": [
          10.0,
          10.0,
          100.0,
          20.0
         ]
        }
       }
      ],
      "lines": []
     }
    }
   }
  ],
  "lines": []
 }
}
