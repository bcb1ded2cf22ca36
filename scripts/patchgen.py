"""Builds patcher files as the host saves them, for the help patch and the
examples: boxes with their class's saved keys, cords, subpatchers shown as
tabs. Also checks the layout as the runner draws it: a straight cord from
outlet to inlet must not cross any box but its own two ends.
"""
import json
import math

APPVERSION = {"major": 8, "minor": 5, "revision": 0, "architecture": "x64", "modernui": 1}
LINE = 20.0  # a one-line box's height


def text_width(text, per_char=6.6, pad=14.0):
    return math.ceil(len(text) * per_char + pad)


class Patcher:
    def __init__(self, rect, tab=False):
        self.rect = rect
        self.tab = tab
        self.boxes = []
        self.lines = []
        self.count = 0

    def add(self, maxclass, rect, **keys):
        self.count += 1
        box = {"id": f"obj-{self.count}", "maxclass": maxclass,
               "patching_rect": [float(v) for v in rect]}
        box.update(keys)
        self.boxes.append(box)
        return box

    # ---- boxes, with the keys the host saves for each class ----

    def comment(self, x, y, w, text, lines=1, **keys):
        h = round(6.5 + 13.5 * lines)
        b = self.add("comment", [x, y, w, h], text=text, numinlets=1, numoutlets=0, **keys)
        if lines > 1:
            b["linecount"] = lines
        return b

    def title(self, x, y, w, text):
        return self.comment(x, y, w, text, fontsize=16.0, fontface=1, lines=1)

    def message(self, x, y, text, w=None):
        return self.add("message", [x, y, w or text_width(text), 22], text=text, numinlets=2, numoutlets=1,
                        outlettype=[""])

    def obj(self, x, y, text, inlets=1, outlets=1, types=None, w=None):
        return self.add("newobj", [x, y, w or text_width(text), 22], text=text, numinlets=inlets,
                        numoutlets=outlets, outlettype=types if types is not None else [""] * outlets)

    def zelvane(self, rect, name, target, **attrs):
        return self.add("zelvane", rect, varname=name, target=target, numinlets=1, numoutlets=6,
                        outlettype=["int", "float", "float", "int", "float", "float"], **attrs)

    def slider(self, rect, name, **keys):
        return self.add("slider", rect, varname=name, numinlets=1, numoutlets=1, outlettype=[""],
                        parameter_enable=0, **keys)

    def number(self, x, y, w=50, name=None, **keys):
        if name:
            keys["varname"] = name
        return self.add("number", [x, y, w, 22], numinlets=1, numoutlets=2, outlettype=["", "bang"],
                        parameter_enable=0, **keys)

    def flonum(self, x, y, w=60, name=None, **keys):
        if name:
            keys["varname"] = name
        return self.add("flonum", [x, y, w, 22], format=6, numinlets=1, numoutlets=2, outlettype=["", "bang"],
                        parameter_enable=0, **keys)

    def toggle(self, x, y, name=None):
        keys = {"varname": name} if name else {}
        return self.add("toggle", [x, y, 20, 20], numinlets=1, numoutlets=1, outlettype=["int"],
                        parameter_enable=0, **keys)

    def attrui(self, x, y, attr, w=170):
        return self.add("attrui", [x, y, w, 22], attr=attr, numinlets=1, numoutlets=1, outlettype=[""],
                        parameter_enable=0)

    def umenu(self, x, y, w, items, name=None):
        keys = {"varname": name} if name else {}
        flat = []
        for i, item in enumerate(items):
            if i:
                flat.append(",")
            flat.append(item)
        return self.add("umenu", [x, y, w, 22], items=flat, numinlets=1, numoutlets=3,
                        outlettype=["int", "", ""], parameter_enable=0, **keys)

    def live(self, maxclass, rect, name, longname, outlets, types, valueof, **keys):
        return self.add(maxclass, rect, varname=name, numinlets=1, numoutlets=outlets, outlettype=types,
                        parameter_enable=1,
                        saved_attribute_attributes={"valueof": dict(
                            {"parameter_longname": longname, "parameter_shortname": longname}, **valueof)},
                        **keys)

    def panel(self, rect, **keys):
        return self.add("panel", rect, numinlets=1, numoutlets=0, background=1, **keys)

    def sub(self, x, y, name, patcher):
        return self.add("newobj", [x, y, text_width("p " + name), 22], text="p " + name, varname=name,
                        numinlets=0, numoutlets=0, patcher=patcher.document(),
                        saved_object_attributes={"description": "", "digest": "", "globalpatchername": "",
                                                 "tags": ""})

    def connect(self, src, outlet, dst, inlet=0):
        self.lines.append((src, outlet, dst, inlet))

    # ---- the file ----

    def document(self):
        doc = {
            "fileversion": 1,
            "appversion": dict(APPVERSION),
            "classnamespace": "box",
            "rect": [float(v) for v in self.rect],
            "bglocked": 0,
            "openinpresentation": 0,
            "default_fontsize": 12.0,
            "default_fontface": 0,
            "default_fontname": "Arial",
            "gridonopen": 1,
            "gridsize": [15.0, 15.0],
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
            "showontab": 1 if self.tab else 0,
        }
        if not self.tab:
            doc["showrootpatcherontab"] = 0
        doc["boxes"] = [{"box": dict(sorted(b.items()))} for b in self.boxes]
        doc["lines"] = [{"patchline": {"destination": [d["id"], i], "source": [s["id"], o]}}
                        for (s, o, d, i) in self.lines]
        return doc

    # ---- the layout as the runner draws it ----

    def crossings(self):
        problems = []
        for (s, o, d, i) in self.lines:
            a = port(s, o, "numoutlets", bottom=True)
            b = port(d, i, "numinlets", bottom=False)
            for box in self.boxes:
                if box is s or box is d or box.get("background"):
                    continue
                if segment_crosses(a, b, box["patching_rect"]):
                    problems.append(f"{s['id']}:{o} -> {d['id']}:{i} crosses {box['id']} "
                                    f"({box.get('text', box['maxclass'])})")
        return problems

    def overlaps(self):
        found = []
        for n, p in enumerate(self.boxes):
            for q in self.boxes[n + 1:]:
                if p.get("background") or q.get("background"):
                    continue
                if p["maxclass"] == "zelvane" or q["maxclass"] == "zelvane":
                    continue
                if rects_overlap(p["patching_rect"], q["patching_rect"]):
                    found.append(f"{p['id']} ({p.get('text', p['maxclass'])}) overlaps "
                                 f"{q['id']} ({q.get('text', q['maxclass'])})")
        return found


def port(box, index, key, bottom):
    x, y, w, h = box["patching_rect"]
    n = max(box.get(key, 1), index + 1)
    px = x + 4 if n <= 1 else x + 4 + (w - 8) * index / (n - 1)
    return (px, y + h if bottom else y)


def rects_overlap(p, q):
    return p[0] < q[0] + q[2] and q[0] < p[0] + p[2] and p[1] < q[1] + q[3] and q[1] < p[1] + p[3]


def segment_crosses(a, b, rect, inset=0.5):
    """Whether the segment a-b passes through the inside of the rectangle."""
    x0, y0 = rect[0] + inset, rect[1] + inset
    x1, y1 = rect[0] + rect[2] - inset, rect[1] + rect[3] - inset
    if x1 <= x0 or y1 <= y0:
        return False
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for p, q in ((-dx, a[0] - x0), (dx, x1 - a[0]), (-dy, a[1] - y0), (dy, y1 - a[1])):
        if p == 0:
            if q < 0:
                return False
        else:
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
            if t0 > t1:
                return False
    return t0 < t1


def save(path, top):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump({"patcher": top.document()}, f, indent="\t", ensure_ascii=False)
        f.write("\n")


def check(name, patcher):
    problems = patcher.crossings() + patcher.overlaps()
    for p in problems:
        print(f"{name}: {p}")
    return not problems
