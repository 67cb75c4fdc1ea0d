#!/usr/bin/env python3
"""Splits a callgrind profile into the plug-in's own instructions and the
host's: the plug-in's own are those of functions defined under src/, plus
everything they call outside src/ and host/ (the C library's formatting,
copying and heap), less callbacks from there back into src/. The rest of
what was collected is the host's (the stand-in and the benchmark).

usage: plugin_instructions.py PROFILE ROOT UNITS [detail | calls]
UNITS is a number (the objects of an activation) or a pattern: the calls
of the functions whose names match it (a draw callback) are counted.
prints: total, plug-in and host instructions, each also per unit; fails when
it finds none of the plug-in's. With "calls", also the host's instructions
per host call, all together and by the host function the plug-in called
(each call's inclusive cost), the costliest first."""
import functools
import glob
import os
import re
import sys


@functools.lru_cache(maxsize=None)
def source_path(path, root):
    """The file's full path. The build maps the checkout and the build folder
    to ".", so a profile names the plug-in's files ./src/... or ././src/...
    and the build's generated ones ./generated/...; a relative name found in
    neither (the C library's ./malloc/...) is left as it is."""
    if not path.startswith("./"):
        return path
    relative = os.path.normpath(path)
    for folder in [root] + sorted(glob.glob(root + "/build/*")):
        if os.path.exists(os.path.join(folder, relative)):
            return os.path.join(folder, relative)
    return path


def classify(path, root):
    path = source_path(path, root)
    if path.startswith(root + "/src/"):
        return "plugin"
    if path.startswith(root + "/"):
        return "host"
    return "other"


def read_profile(name, root):
    names = {"fl": {}, "fn": {}}
    file_of = {}          # function id -> its file's class
    self_cost = {}        # function id -> instructions
    edges = []            # (caller id, callee id, callee file class or None, inclusive)
    current_file = current_fn = None
    call_file = None
    pending_call = None
    prev_was_calls = False
    call_count = 0

    def resolve(kind, text):
        match = re.match(r"\((\d+)\)(?: (.*))?", text)
        if not match:
            return text
        key, value = match.groups()
        if value is not None:
            names[kind][key] = value
        return names[kind].get(key, key)

    with open(name) as profile:
        for line in profile:
            line = line.rstrip("\n")
            if not line or line[0] == "#":
                continue
            key, _, value = line.partition("=")
            if key == "fl" and value:
                current_file = resolve("fl", value)
                call_file = None
            elif key in ("fi", "fe"):
                resolve("fl", value)
            elif key == "fn":
                current_fn = resolve("fn", value)
                file_of.setdefault(current_fn, classify(current_file or "", root))
                call_file = None
            elif key in ("cfl", "cfi"):
                call_file = resolve("fl", value)
            elif key == "cfn":
                callee = resolve("fn", value)
                pending_call = [callee, call_file]
            elif key == "calls":
                call_count = int(value.split()[0])
            elif line[0].isdigit() or line[0] in "+-*":
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending_call is not None and prev_was_calls:
                    callee, callee_file = pending_call
                    edges.append((current_fn, callee, callee_file, cost, call_count))
                else:
                    self_cost[current_fn] = self_cost.get(current_fn, 0) + cost
            prev_was_calls = key == "calls"
    return file_of, self_cost, edges


def show_detail(file_of, self_cost, edges, kind, units):
    """The plug-in's functions by their own share: self, plus what they call
    outside src/ and host/, per unit."""
    own = {fn: cost for fn, cost in self_cost.items() if kind(fn) == "plugin"}
    for caller, callee, callee_file, cost, _ in edges:
        if kind(caller) == "plugin" and kind(callee, callee_file) == "other":
            own[caller] = own.get(caller, 0) + cost
            own[f"  {caller} -> {callee}"] = own.get(f"  {caller} -> {callee}", 0) + cost
    for fn, cost in sorted(own.items(), key=lambda entry: -entry[1])[:40]:
        print(f"{cost / units:10.0f}  {fn[:150]}")


def show_host_calls(edges, kind, host):
    """The calls from the plug-in's functions straight into the host's: the
    host's instructions all run inside them, so their average is the host's
    total over their number. By the host function called: its inclusive
    cost less the plug-in's callbacks it makes itself (a control's draw)."""
    by_callee = {}
    callbacks = {}
    for caller, callee, callee_file, cost, count in edges:
        if kind(caller) == "plugin" and kind(callee, callee_file) == "host":
            entry = by_callee.setdefault(callee, [0, 0])
            entry[0] += count
            entry[1] += cost
        elif kind(caller) == "host" and kind(callee, callee_file) == "plugin":
            callbacks[caller] = callbacks.get(caller, 0) + cost
    calls = sum(count for count, _ in by_callee.values())
    if calls == 0:
        sys.exit("no call from the plug-in into the host was found")
    print(f"  host calls {calls}, {host / calls:.0f} host instructions per call")
    own = {callee: (count, cost - callbacks.get(callee, 0)) for callee, (count, cost) in by_callee.items()}
    for callee, (count, cost) in sorted(own.items(), key=lambda entry: -entry[1][1])[:12]:
        print(f"  {cost / count:10.0f} per call {count:12d} calls  {callee[:110]}")


def main():
    profile, root, units_text = sys.argv[1], sys.argv[2].rstrip("/"), sys.argv[3]
    file_of, self_cost, edges = read_profile(profile, root)
    if units_text.isdigit():
        units = int(units_text)
    else:
        units = sum(count for _, callee, _, _, count in edges if re.search(units_text, callee))
    units = max(units, 1)

    def kind(fn, fallback_file=None):
        if fn in file_of:
            return file_of[fn]
        return classify(fallback_file or "", root)

    total = sum(self_cost.values())
    plugin = sum(cost for fn, cost in self_cost.items() if kind(fn) == "plugin")
    for caller, callee, callee_file, cost, _ in edges:
        caller_kind, callee_kind = kind(caller), kind(callee, callee_file)
        if caller_kind == "plugin" and callee_kind == "other":
            plugin += cost
        elif caller_kind == "other" and callee_kind == "plugin":
            plugin -= cost
    host = total - plugin
    # A zero is never a measurement: say what went wrong instead of a figure.
    if total <= 0:
        sys.exit(f"{profile}: nothing was collected (no benchmark matched, or the toggled function never ran)")
    if plugin <= 0:
        sys.exit(f"{profile}: {total} instructions collected, none of them the plug-in's: "
                 f"no function's file was found under {root}/src")
    if len(sys.argv) > 4 and sys.argv[4] == "detail":
        show_detail(file_of, self_cost, edges, kind, units)
    print(f"total {total} ({total / units:.0f} per unit), plug-in {plugin} ({plugin / units:.0f} per unit), "
          f"host {host} ({host / units:.0f} per unit), units {units}")
    if len(sys.argv) > 4 and sys.argv[4] == "calls":
        show_host_calls(edges, kind, host)


if __name__ == "__main__":
    main()
