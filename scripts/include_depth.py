#!/usr/bin/env python3
"""How deep the tweak's replacement files sit above the object runtime.

Reads every #include "..." of the sources (not build folders, not tests) and,
for each file of tweak/ that defines method replacements, the longest and the
shortest chain of includes from it to platform/runtime/runtime.h. Prints one
line per file, deepest first, and the deepest figure last; with --max N exits 1
when a chain is longer than N. --via FILE prints that file's longest chain.
"""
import argparse
import functools
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
RUNTIME = "platform/runtime/runtime.h"
SKIP = {"build", "tests", "fuzz", "bench", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources():
    for path in ROOT.rglob("*"):
        rel = path.relative_to(ROOT)
        if rel.parts[0] in SKIP or rel.parts[0].startswith(("build", ".")):
            continue
        if path.suffix in (".h", ".cpp") and path.is_file():
            yield rel.as_posix(), path.read_text(errors="replace")


def graph():
    files = dict(sources())
    edges = {}
    for name, text in files.items():
        here = pathlib.PurePosixPath(name).parent
        found = []
        for inc in INCLUDE.findall(text):
            for candidate in (inc, (here / inc).as_posix()):
                if candidate in files:
                    found.append(candidate)
                    break
        edges[name] = found
    return files, edges


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--max", type=int, help="exit 1 when a chain is longer than this")
    ap.add_argument("--via", help="print the longest chain from this file")
    args = ap.parse_args()
    files, edges = graph()

    @functools.lru_cache(maxsize=None)
    def longest(name):
        """(length, chain) of the longest include chain to the runtime, or None."""
        if name == RUNTIME:
            return 0, (RUNTIME,)
        best = None
        for dep in edges.get(name, ()):
            sub = longest(dep)
            if sub and (best is None or sub[0] + 1 > best[0]):
                best = (sub[0] + 1, (name,) + sub[1])
        return best

    @functools.lru_cache(maxsize=None)
    def shortest(name, seen=frozenset()):
        if name == RUNTIME:
            return 0
        lengths = [shortest(d, seen | {name}) for d in edges.get(name, ()) if d not in seen]
        lengths = [n for n in lengths if n is not None]
        return min(lengths) + 1 if lengths else None

    if args.via:
        found = longest(args.via)
        print(" -> ".join(found[1]) if found else f"{args.via} does not reach {RUNTIME}")
        return 0

    replacements = [n for n, t in files.items()
                    if n.startswith("tweak/") and n.endswith(".cpp") and re.search(r"^Replacement<", t, re.M)]
    rows = []
    for name in sorted(replacements):
        found = longest(name)
        if found:
            rows.append((found[0], shortest(name), name))
    rows.sort(key=lambda r: (-r[0], r[2]))
    for depth, short, name in rows:
        print(f"{depth:3d} {short:3d}  {name}")
    deepest = max(r[0] for r in rows)
    print(f"deepest include chain from a replacement's file to {RUNTIME}: {deepest} "
          f"({len(rows)} files; columns: longest, shortest)")
    if args.max is not None and deepest > args.max:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
