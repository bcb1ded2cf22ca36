#!/usr/bin/env python3
"""The host modules' check, run on small made-up builds: it passes a build
whose modules include only what they declare, and names each crossing."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_host_modules.py")

# Two modules as the build would list them: views may call patchers.
TABLE = [
    ("patchers", "", "patchers.h", "CMakeFiles/host_patchers.dir/patchers.cpp.o"),
    ("views", "patchers", "views.h", "CMakeFiles/host_views.dir/views.cpp.o"),
]


def deps(patchers_includes, views_includes):
    def record(obj, source, includes):
        lines = [f"{obj}: #deps {len(includes) + 1}, deps mtime 1 (VALID)", f"    src/{source}"]
        lines += [f"    {path}" for path in includes]
        return lines

    return "\n".join(record(TABLE[0][3], "patchers.cpp", patchers_includes) +
                     record(TABLE[1][3], "views.cpp", views_includes)) + "\n"


# name, table rows (None: as above), includes of patchers.cpp and views.cpp,
# the fault expected (None: passes).
CASES = [
    ("each includes its own and its callee's headers", None,
     ["src/patchers.h", "/usr/include/vector"], ["src/views.h", "src/patchers.h"], None),
    ("a header reached through a relative path is still the callee's", None,
     ["src/patchers.h"], ["src/../src/patchers.h"], None),
    ("a module includes the header of one it does not call", None,
     ["src/patchers.h", "src/views.h"], ["src/patchers.h"],
     "patchers calls views without declaring it: views.h"),
    ("a header of the modules' folder that no module owns", None,
     ["src/patchers.h"], ["src/patchers.h", "src/stray.h"], "views includes stray.h, which no module owns"),
    ("a declared call with no sign of it", None,
     ["src/patchers.h"], ["src/views.h"], "views declares a call to patchers that it never makes"),
    ("two modules that call each other",
     [TABLE[0][:1] + ("views",) + TABLE[0][2:], TABLE[1]],
     ["src/patchers.h", "src/views.h"], ["src/views.h", "src/patchers.h"],
     "the calls go round: patchers -> views -> patchers"),
    ("a cycle through a third module",
     [TABLE[0][:1] + ("cursors",) + TABLE[0][2:], TABLE[1],
      ("cursors", "views", "cursors.h", "CMakeFiles/host_cursors.dir/cursor.cpp.o")],
     ["src/patchers.h", "src/cursors.h"], ["src/views.h", "src/patchers.h"],
     "the calls go round: cursors -> views -> patchers -> cursors"),
    ("an object the build never compiled",
     TABLE + [("cursors", "", "cursors.h", "CMakeFiles/host_cursors.dir/cursor.cpp.o")],
     ["src/patchers.h"], ["src/patchers.h"], "cursors: no record of the includes"),
]


def run(rows, patchers_includes, views_includes):
    with tempfile.TemporaryDirectory() as d:
        table = os.path.join(d, "table.tsv")
        with open(table, "w") as f:
            for row in rows:
                f.write("\t".join(row) + "\n")
        record = os.path.join(d, "deps.txt")
        with open(record, "w") as f:
            f.write(deps(patchers_includes, views_includes))
        return subprocess.run([sys.executable, CHECK, table, "--deps", record, "--headers-dir",
                               os.path.join(d, "src")], capture_output=True, text=True)


def main():
    failed = 0
    for name, rows, patchers_includes, views_includes, fault in CASES:
        r = run(rows or TABLE, patchers_includes, views_includes)
        ok = r.returncode == 0 and not r.stdout if fault is None else r.returncode == 1 and fault in r.stdout
        if not ok:
            failed += 1
            print(f"FAILED: {name}: exit {r.returncode}, said:\n{r.stdout}{r.stderr}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
