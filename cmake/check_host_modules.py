#!/usr/bin/env python3
"""Holds the headless host's modules to the calls the build declares.

Reads the table the build writes (module, the modules it may call, its
object files), and fails when a module's objects use a symbol another
module defines without declaring that call, or declare a call they never
make (so the target graph drawn from the build says what the code does).
"""
import subprocess
import sys


def symbols(nm, objects, defined):
    args = [nm, "-P", "--defined-only" if defined else "-u", *objects]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or parts[0].endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        # Inline functions and templates are defined in every user (weak):
        # only a strong definition says which module owns a symbol.
        if defined and kind not in "TDBR":
            continue
        found.add(name)
    return found


def main():
    nm, table = sys.argv[1], sys.argv[2]
    modules = {}
    with open(table) as f:
        for row in f:
            row = row.rstrip("\n")
            if not row:
                continue
            name, calls, *objects = row.split("\t")
            modules[name] = (set(c for c in calls.split(",") if c), objects)
    owner = {}
    for name, (_, objects) in modules.items():
        for s in symbols(nm, objects, True):
            owner[s] = name
    faults = []
    for name, (calls, objects) in sorted(modules.items()):
        used = {}
        for s in symbols(nm, objects, False):
            o = owner.get(s)
            if o and o != name:
                used.setdefault(o, []).append(s)
        for o in sorted(set(used) - calls):
            faults.append(f"{name} calls {o} without declaring it: {', '.join(sorted(used[o])[:3])}")
        for o in sorted(calls - set(used)):
            faults.append(f"{name} declares a call to {o} that it never makes")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
