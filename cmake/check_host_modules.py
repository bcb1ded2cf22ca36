#!/usr/bin/env python3
"""Holds the headless host's modules to the calls the build declares.

Reads the table the build writes (module, the modules it may call, the
headers it owns, its object files), and fails when a module's objects use a
symbol another module defines, or include a header another module owns,
without declaring that call; when an object includes a header of the
modules' folder that no module owns; or when a module declares a call it
shows no sign of making (neither a symbol nor a header of the callee), so
the target graph drawn from the build says what the code does; and when
the declared calls go round in a cycle, so the modules stay in layers, each
calling only those below it.

  check_host_modules.py TABLE [--nm NM] [--ninja NINJA --build-dir DIR | --deps FILE]
      --headers-dir DIR

The includes are read from Ninja's record of what the compiler said each
object depends on (`ninja -t deps`), or from a file of that form.
"""
import argparse
import os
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


def read_table(path):
    modules = {}
    with open(path) as f:
        for row in f:
            row = row.rstrip("\n")
            if not row:
                continue
            name, calls, headers, *objects = row.split("\t")
            split = lambda text: set(c for c in text.split(",") if c)
            modules[name] = {"calls": split(calls), "headers": split(headers), "objects": objects}
    return modules


def read_deps(text, base):
    """Object file -> the files it included, as absolute paths."""
    deps = {}
    current = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            current = line.split(":", 1)[0].strip()
            deps[current] = []
        elif current is not None:
            path = line.strip()
            deps[current].append(os.path.realpath(os.path.join(base, path)))
    return deps


def record_of(deps, obj):
    obj = os.path.normpath(obj)
    for path, included in deps.items():
        path = os.path.normpath(path)
        if obj == path or obj.endswith("/" + path) or path.endswith("/" + obj):
            return included
    return None


def cycles(modules):
    """Each cycle of declared calls once, as the modules along it."""
    found, seen = [], set()
    state = {}  # module -> 1 while on the path, 2 when done

    def visit(name, path):
        state[name] = 1
        path.append(name)
        for callee in sorted(modules[name]["calls"]):
            if callee not in modules:
                continue
            if state.get(callee) == 1:
                loop = path[path.index(callee):]
                key = frozenset(loop)
                if key not in seen:
                    seen.add(key)
                    found.append(loop + [callee])
            elif callee not in state:
                visit(callee, path)
        path.pop()
        state[name] = 2

    for name in sorted(modules):
        if name not in state:
            visit(name, [])
    return found


def check(modules, nm, deps, headers_dir):
    faults = []
    used = {name: {} for name in modules}  # module -> callee -> what shows it

    if nm:
        owner = {}
        for name, m in modules.items():
            for s in symbols(nm, m["objects"], True):
                owner[s] = name
        for name, m in modules.items():
            for s in symbols(nm, m["objects"], False):
                o = owner.get(s)
                if o and o != name:
                    used[name].setdefault(o, []).append(s)

    if deps is not None:
        header_owner = {}
        for name, m in modules.items():
            for h in m["headers"]:
                header_owner[h] = name
        folder = os.path.realpath(headers_dir)
        for name, m in sorted(modules.items()):
            for obj in m["objects"]:
                included = record_of(deps, obj)
                if included is None:
                    faults.append(f"{name}: no record of the includes of {obj}: build first")
                    continue
                for path in included:
                    # The first entry is the source file itself.
                    if os.path.dirname(path) != folder or path.endswith((".cpp", ".cc", ".c")):
                        continue
                    header = os.path.basename(path)
                    o = header_owner.get(header)
                    if o is None:
                        faults.append(f"{name} includes {header}, which no module owns")
                    elif o != name:
                        used[name].setdefault(o, []).append(header)

    for name, m in sorted(modules.items()):
        for o in sorted(set(used[name]) - m["calls"]):
            shown = sorted(set(used[name][o]))
            faults.append(f"{name} calls {o} without declaring it: {', '.join(shown[:3])}")
        for o in sorted(m["calls"] - set(used[name])):
            faults.append(f"{name} declares a call to {o} that it never makes")
    for loop in cycles(modules):
        faults.append(f"the calls go round: {' -> '.join(loop)}")
    return sorted(set(faults), key=faults.index)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("table")
    p.add_argument("--nm")
    p.add_argument("--ninja")
    p.add_argument("--build-dir")
    p.add_argument("--deps")
    p.add_argument("--headers-dir", required=True)
    a = p.parse_args()
    modules = read_table(a.table)
    deps = None
    if a.ninja:
        out = subprocess.run([a.ninja, "-C", a.build_dir, "-t", "deps"], check=True, capture_output=True, text=True)
        deps = read_deps(out.stdout, a.build_dir)
    elif a.deps:
        with open(a.deps) as f:
            deps = read_deps(f.read(), os.path.dirname(os.path.abspath(a.deps)))
    faults = check(modules, a.nm, deps, a.headers_dir)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
