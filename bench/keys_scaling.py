#!/usr/bin/env python3
"""Cost of the tool's commands against the number of keys in the settings file.

    bench/keys_scaling.py TOOL [--counts 10000,100000] [--reps 3] [--json]

For each count N a fresh device gets a settings file of N "DisabledApp-" keys
(besides the usual ones), then `export`, `presets save` and `pane` are timed
(wall time, median of the repetitions). The target: linear cost, that is the
time at the largest count within 2x the time at the smallest count scaled by
the ratio of the counts.
"""
import argparse
import json
import os
import plistlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGET = 2.0


def settings_path(root):
    return os.path.join(root, "var/mobile/Library/Preferences/com.quillmere.Tintara2.plist")


def make_device(tool, root, count):
    subprocess.run([tool, "settings", "--root", root, "set", "enabled", "true"], check=True,
                   stdout=subprocess.DEVNULL)
    path = settings_path(root)
    with open(path, "rb") as f:
        settings = plistlib.load(f)
    for i in range(count):
        settings["DisabledApp-com.example.app%06d" % i] = i % 2 == 0
    with open(path, "wb") as f:
        plistlib.dump(settings, f, fmt=plistlib.FMT_BINARY)


def commands(tool, root, out):
    return {
        "export": [tool, "export", "--root", root, "-o", os.path.join(out, "theme.json")],
        "presets save": [tool, "presets", "--root", root, "save", "Bench"],
        "pane": [tool, "pane", "--root", root, "-o", os.path.join(out, "pane.png")],
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tool")
    ap.add_argument("--counts", default="10000,100000")
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--json", action="store_true")
    a = ap.parse_args()
    counts = [int(c) for c in a.counts.split(",")]
    work = tempfile.mkdtemp(prefix="tintara-bench-keys-")
    times = {}
    try:
        for n in counts:
            root = os.path.join(work, "device-%d" % n)
            make_device(a.tool, root, n)
            for name, cmd in commands(a.tool, root, work).items():
                runs = []
                for _ in range(a.reps):
                    t = time.perf_counter()
                    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    runs.append(time.perf_counter() - t)
                times.setdefault(name, {})[n] = statistics.median(runs)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    lo, hi = counts[0], counts[-1]
    result = []
    for name, by in times.items():
        scaled = by[hi] / (by[lo] * hi / lo)
        result.append({"command": name, "seconds": {str(n): by[n] for n in counts}, "scaled_ratio": scaled,
                       "within_target": scaled <= TARGET})
    if a.json:
        json.dump({"target": TARGET, "commands": result}, sys.stdout, indent=2)
        print()
        return 0
    print("| command | " + " | ".join("%d keys" % n for n in counts) +
          " | time at %d / (time at %d x %g) | target |" % (hi, lo, hi / lo))
    print("|---|" + "---|" * len(counts) + "---|---|")
    for r in result:
        print("| %s | %s | %.2f | <= %g |" % (r["command"], " | ".join("%.3f s" % r["seconds"][str(n)] for n in counts),
                                             r["scaled_ratio"], TARGET))
    return 0


if __name__ == "__main__":
    sys.exit(main())
