#!/usr/bin/env bash
# Builds the benchmarks in release mode into build-bench/ and measures the
# pairs "without / with": each pair's two benchmarks run in one program,
# interleaved in random order, $BENCH_REPETITIONS times (default 15); then the
# preview's wall time against a bare start of the tool, interleaved the same
# way. Prints a table of medians with the spread (lowest-highest of the
# repetitions); with --json prints
#   {"pairs": [{"name", "without_ns", "with_ns", "ratio"}...],
#    "preview": {"fresh_s", "existing_s", "bare_start_s", "check_all_s"}}
# ("check every scene vs one preview" is one of the pairs: the drawn audit of
# every scene of a device against one preview, wall time of the tool.)
# with the medians, and "keys": the commands' cost against the number of
# settings keys (bench/keys_scaling.py; counts from $BENCH_KEYS, default
# 10000,100000; target: within 2x of linear). Figures are CPU time for the
# pairs, wall time for the tool. The studio's pairs ("studio redraw vs
# preview", "studio SpringBoard redraw vs an app's") are wall times of its
# answer to a colour change, as the page asks, in the same "pairs" list.
# With --readme the table also replaces the one between the markers
# "<!-- bench:begin -->" and "<!-- bench:end -->" in README.md.
# $BENCH_BUILD_DIR and $BENCH_BUILD_TYPE choose another build folder and type
# (for example an existing RelWithDebInfo build/, to skip a second build).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
json=0
readme=0
for arg in "$@"; do
  case "$arg" in
    --json) json=1 ;;
    --readme) readme=1 ;;
    *) echo "usage: scripts/bench.sh [--json] [--readme]" >&2; exit 2 ;;
  esac
done
"$here/scripts/setup.sh" --bench >&2
build="${BENCH_BUILD_DIR:-$here/build-bench}"
reps="${BENCH_REPETITIONS:-15}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${BENCH_BUILD_TYPE:-Release}" -DTINTARA_BENCH=ON >/dev/null
targets=(tintara bench_uikit_bench bench_startup_bench bench_runtime_bench)
if grep -q '^OBJC_LIBRARY:FILEPATH=.*objc' "$build/CMakeCache.txt"; then
  targets+=(bench_dispatch_vs_libobjc_bench)
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >&2

out="$(mktemp -d "${TMPDIR:-/tmp}/tintara-bench-XXXXXX")"
trap 'rm -rf "$out"' EXIT

run_pairs() {  # program, filter, output file
  "$build/bench/$1" --benchmark_filter="$2" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
    --benchmark_format=json >"$out/$3.json" 2>/dev/null
}
load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
echo "bench: running the pairs ($reps repetitions each)" >&2
run_pairs bench_uikit_bench 'BackgroundColor|LabelSetTextColor' uikit
run_pairs bench_startup_bench 'StartWhatsApp' startup
"$build/bench/bench_runtime_bench" --benchmark_filter=MillionDerivedColours --benchmark_format=json \
  >"$out/memory.json" 2>/dev/null
if [[ -x "$build/bench/bench_dispatch_vs_libobjc_bench" ]]; then
  run_pairs bench_dispatch_vs_libobjc_bench 'ReplacedSend' libobjc
fi

echo "bench: timing the tool ($reps repetitions each)" >&2
tool="$build/tintara"
existing="$out/device"
"$tool" preview --root "$existing" -o "$out/warm.png" >/dev/null
python3 - "$tool" "$existing" "$out" "$reps" >"$out/preview.json" <<'PY'
import json, subprocess, sys, time, random
tool, existing, out, reps = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
runs = {
    "bare_start_s": [tool, "colour", "#ffffff"],
    "fresh_s": [tool, "preview", "-o", out + "/fresh.png"],
    "existing_s": [tool, "preview", "--root", existing, "-o", out + "/existing.png"],
    # The drawn audit of every scene of the device (exit 1 when the default
    # palette fails somewhere is a verdict, not an error).
    "check_all_s": [tool, "check", "--root", existing],
}
times = {k: [] for k in runs}
for _ in range(reps):
    order = list(runs)
    random.shuffle(order)
    for k in order:
        t = time.perf_counter()
        r = subprocess.run(runs[k], stdout=subprocess.DEVNULL)
        if r.returncode not in ((0, 1) if k == "check_all_s" else (0,)):
            sys.exit(f"bench: {runs[k]} exited {r.returncode}")
        times[k].append(time.perf_counter() - t)
json.dump(times, sys.stdout)
PY
echo "bench: the studio's redraw after a colour change against a preview of the same app ($reps repetitions each)" >&2
python3 - "$tool" "$existing" "$out" "$reps" >"$out/studio.json" <<'PY'
# The studio's redraw as the page asks for it (a kept-alive connection, the
# "before" picture kept), against `tintara preview` of the same app run as a
# command; and SpringBoard's redraw against the app's.
import http.client, json, random, re, subprocess, sys, time
tool, existing, out, reps = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
app = "com.apple.MobileSMS"
studio = subprocess.Popen([tool, "studio", "--root", existing], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True)
try:
    url = None
    for line in studio.stdout:
        m = re.search(r"http://([^/]+)/\?token=(\w+)", line)
        if m:
            url = m
            break
    if not url:
        sys.exit("bench: the studio printed no address")
    host, token = url.group(1), url.group(2)
    conn = http.client.HTTPConnection(host, timeout=60)
    kept = {}
    step = [0]
    def redraw(which):
        step[0] += 1
        body = {"app": which, "primary": "#%06x" % (0x103050 + step[0] * 0x010203 % 0xefefef),
                "haveBefore": kept.get(which), "pairs": False}  # the page asks for the pairs apart
        t = time.perf_counter()
        conn.request("POST", "/api/preview", json.dumps(body),
                     {"X-Tintara-Token": token, "Content-Type": "application/json"})
        reply = conn.getresponse()
        data = json.loads(reply.read())
        took = time.perf_counter() - t
        if reply.status != 200:
            sys.exit("bench: the studio answered %d: %s" % (reply.status, data))
        kept[which] = data["beforeId"]
        return took
    def preview():
        t = time.perf_counter()
        subprocess.run([tool, "preview", "--root", existing, "--app", app, "-o", out + "/studio-app.png"], check=True,
                       stdout=subprocess.DEVNULL)
        return time.perf_counter() - t
    redraw(app), redraw("com.apple.springboard")  # each scene's "before" is drawn once, as on the page
    runs = {"redraw_s": lambda: redraw(app), "springboard_s": lambda: redraw("com.apple.springboard"),
            "preview_s": preview}
    times = {k: [] for k in runs}
    for _ in range(reps):
        order = list(runs)
        random.shuffle(order)
        for k in order:
            times[k].append(runs[k]())
    json.dump(times, sys.stdout)
finally:
    studio.terminate()
    studio.wait()
PY
echo "bench: the commands against the number of settings keys (${BENCH_KEYS:-10000,100000})" >&2
python3 "$here/bench/keys_scaling.py" "$tool" --counts "${BENCH_KEYS:-10000,100000}" --json >"$out/keys.json"
load_end="$(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$out" "$json" "$readme" "$here/README.md" "$load_start" "$load_end" "$(nproc)" \
  "${BENCH_BUILD_TYPE:-Release}" <<'PY'
import json, os, statistics, sys
out, as_json, to_readme, readme = sys.argv[1], sys.argv[2] == "1", sys.argv[3] == "1", sys.argv[4]
load_start, load_end, cores, build_type = sys.argv[5], sys.argv[6], sys.argv[7], sys.argv[8]
pairs = [
    ("background getter", "uikit", "BM_BackgroundColorWithoutTweak", "BM_BackgroundColorWithTweak", 3),
    ("label text colour", "uikit", "BM_LabelSetTextColorAppWithoutTweak", "BM_LabelSetTextColorAppWithTweak", 3),
    ("springboard label text colour", "uikit", "BM_LabelSetTextColorSpringBoardSixDeepWithoutTweak",
     "BM_LabelSetTextColorSpringBoardSixDeepWithTweak", 10),
    ("process start", "startup", "BM_StartWhatsAppWithoutTweak", "BM_StartWhatsAppWithTweak", 2),
    ("replaced send vs libobjc", "libobjc", "BM_ReplacedSendGnuLibobjc", "BM_ReplacedSendThisRuntime", 1.0),
]
NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
def reps(file, name):
    path = os.path.join(out, file + ".json")
    if not os.path.exists(path):
        return []
    data = json.load(open(path))
    return [b["cpu_time"] * NS[b["time_unit"]] for b in data["benchmarks"]
            if b.get("run_type") == "iteration" and b["run_name"] == name]
rows, result = [], {"pairs": [], "preview": {}}
for name, file, without, with_, target in pairs:
    a, b = reps(file, without), reps(file, with_)
    if not a or not b:
        rows.append((name, "not measured", "", "", f"<= {target}"))
        continue
    ratios = [y / x for x, y in zip(a, b)]
    ma, mb = statistics.median(a), statistics.median(b)
    result["pairs"].append({"name": name, "without_ns": ma, "with_ns": mb, "ratio": mb / ma})
    def fig(v, lo, hi):
        unit, d = ("us", 1e3) if v >= 1e4 else ("ns", 1.0)
        return f"{v / d:.1f} {unit} ({lo / d:.1f}-{hi / d:.1f})"
    rows.append((name, fig(ma, min(a), max(a)), fig(mb, min(b), max(b)),
                 f"{mb / ma:.2f} ({min(ratios):.2f}-{max(ratios):.2f})", f"<= {target}"))
pv = json.load(open(os.path.join(out, "preview.json")))
for k, v in pv.items():
    result["preview"][k] = statistics.median(v)
bare = pv["bare_start_s"]
def sec(v):
    return f"{statistics.median(v):.3f} s ({min(v):.3f}-{max(v):.3f})"
for label, key, target in (("preview on a fresh device", "fresh_s", 6), ("preview --root on an existing device", "existing_s", 5)):
    r = [x / y for x, y in zip(pv[key], bare)]
    rows.append((label, sec(bare), sec(pv[key]),
                 f"{statistics.median(pv[key]) / statistics.median(bare):.2f} ({min(r):.2f}-{max(r):.2f})", f"<= {target}"))
st = json.load(open(os.path.join(out, "studio.json")))
for label, name, base, key, target in (
        ("studio redraw of Messages vs tintara preview --app of it", "studio redraw vs preview", "preview_s", "redraw_s", 0.35),
        ("studio redraw of SpringBoard vs of Messages", "studio SpringBoard redraw vs an app's", "redraw_s", "springboard_s", 2)):
    a, b = st[base], st[key]
    r = [y / x for x, y in zip(a, b)]
    ma, mb = statistics.median(a), statistics.median(b)
    result["pairs"].append({"name": name, "without_ns": ma * 1e9, "with_ns": mb * 1e9, "ratio": mb / ma})
    rows.append((label, sec(a), sec(b), f"{mb / ma:.2f} ({min(r):.2f}-{max(r):.2f})", f"<= {target}"))
# The drawn audit of every scene against one preview of one app, both on the
# existing device: a pair of the tool's own.
r = [x / y for x, y in zip(pv["check_all_s"], pv["existing_s"])]
mp, mc = statistics.median(pv["existing_s"]), statistics.median(pv["check_all_s"])
result["pairs"].append({"name": "check every scene vs one preview", "without_ns": mp * 1e9, "with_ns": mc * 1e9,
                        "ratio": mc / mp})
rows.append(("check every scene vs one preview", sec(pv["existing_s"]), sec(pv["check_all_s"]),
             f"{mc / mp:.2f} ({min(r):.2f}-{max(r):.2f})", "<= 10"))
keys = json.load(open(os.path.join(out, "keys.json")))
result["keys"] = keys["commands"]
for k in keys["commands"]:
    (lo, tlo), (hi, thi) = list(k["seconds"].items())[0], list(k["seconds"].items())[-1]
    rows.append((f"{k['command']}, {int(hi) // 1000}k settings keys against {int(lo) // 1000}k",
                 f"{tlo:.3f} s", f"{thi:.3f} s", f"{k['scaled_ratio']:.2f} of linear", f"<= {keys['target']:g}"))
mem = json.load(open(os.path.join(out, "memory.json")))["benchmarks"][0]
head = ("what", "without (yardstick)", "with", "ratio", "target")
lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
lines += ["| " + " | ".join(r) + " |" for r in rows]
lines.append(f"| memory over a million replaced calls making new colours | | peak resident {mem['peak_rss_KiB'] / 1024:.1f} MiB, "
             f"growth {mem['peak_rss_growth_KiB']:.0f} KiB | | flat |")
lines += ["",
          "Medians of the repetitions, lowest-highest in brackets; pairs: CPU time per call, interleaved in one program;",
          "tool: wall time per run, the yardstick being a bare start of the tool (`tintara colour \"#ffffff\"`);",
          "libobjc pair: \"without\" is GNU libobjc, \"with\" this runtime.",
          f"{build_type} build; load average (1, 5, 15 min) at the start: {load_start}, at the end: {load_end}; "
          f"{cores} cores."]
table = "\n".join(lines) + "\n"
if as_json:
    print(json.dumps(result, indent=2))
else:
    print(table, end="")
if to_readme:
    begin, end = "<!-- bench:begin -->\n", "<!-- bench:end -->"
    text = open(readme).read()
    i, j = text.find(begin), text.find(end)
    if i < 0 or j < i:
        sys.exit("bench: README.md has no bench:begin/bench:end markers")
    text = text[:i + len(begin)] + table + text[j:]
    tmp = readme + ".bench-tmp"
    with open(tmp, "w") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, readme)
    print("bench: table written to README.md", file=sys.stderr)
PY
