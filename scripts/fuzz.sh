#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (clang):
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Targets: plist colour scene image theme (default: all), each run SECONDS (default
# 600) in turn, starting from the seed corpus in fuzz/corpus/TARGET. New inputs
# found go to build-fuzz/corpus/TARGET, crashes and hangs to
# build-fuzz/findings/TARGET/. Prints the executions and findings of each.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(plist colour scene image theme)
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
# FUZZ_NO_BUILD=1 runs programs built before (for running targets side by side).
if [[ -z "${FUZZ_NO_BUILD:-}" ]]; then
  "$here/scripts/setup.sh" --fuzz
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTARA_FUZZ=ON \
    -DTINTARA_BENCH=OFF >/dev/null
  for t in "${targets[@]}"; do cmake --build "$build" --target "fuzz_$t" -j"${JOBS:-2}" >/dev/null; done
fi
status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t" findings="$build/findings/$t"
  mkdir -p "$work" "$findings"
  log="$build/fuzz-$t.log"
  started=$SECONDS
  # Leaks are checked by the sanitizer test suite; fontconfig's caches live for the whole run.
  if ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -max_len=262144 -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$here/fuzz/corpus/$t" >"$log" 2>&1; then
    result="no finding"
  else
    result="FINDING (see $log and $findings)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz $t: $runs executions in $((SECONDS - started))s, $(ls "$work" | wc -l) corpus inputs, $result"
done
exit $status
