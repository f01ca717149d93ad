#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); extra arguments go to cmake.
# TARGETS (space separated) limits the build to those targets; the default
# builds everything. SETUP names the packages to make sure of first (options of
# scripts/setup.sh, space separated; empty: the tool's alone). The package check
# and the configure step are skipped when nothing they depend on changed since
# the last run; the tests and benchmarks are configured when their libraries
# are installed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
mkdir -p "$build"
setup=(${SETUP:-})
stamp="$build/.setup-stamp${SETUP:+-${SETUP// /}}"
configure=0
if [[ ! -f "$stamp" || "$here/scripts/setup.sh" -nt "$stamp" ]]; then
  "$here/scripts/setup.sh" "${setup[@]}"
  touch "$stamp"
  configure=1  # packages may have come: look for the optional libraries again
fi
config="${BUILD_TYPE:-RelWithDebInfo} $*"
if ((configure)) || [[ ! -f "$build/CMakeCache.txt" || "$(cat "$build/.configure-args" 2>/dev/null)" != "$config" ]]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
  echo "$config" >"$build/.configure-args"
fi
targets=()
for t in ${TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
