#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); extra arguments go to cmake.
# TARGETS (space separated) limits the build to those targets; the default
# builds everything. The package check and the configure step are skipped when
# nothing they depend on changed since the last run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
mkdir -p "$build"
stamp="$build/.setup-stamp"
if [[ ! -f "$stamp" || "$here/scripts/setup.sh" -nt "$stamp" ]]; then
  "$here/scripts/setup.sh"
  touch "$stamp"
fi
config="${BUILD_TYPE:-RelWithDebInfo} $*"
if [[ ! -f "$build/CMakeCache.txt" || "$(cat "$build/.configure-args" 2>/dev/null)" != "$config" ]]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
  echo "$config" >"$build/.configure-args"
fi
targets=()
for t in ${TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
