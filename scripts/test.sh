#!/usr/bin/env bash
# Sets up (the tool's packages and the test and browser packages), builds and
# runs the whole test suite. With --sanitize, builds into
# build-asan/ with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer
# and runs the suite under them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
args=()
if [[ "${1:-}" == "--sanitize" ]]; then
  export BUILD_DIR="$here/build-asan" BUILD_TYPE=Debug
  args=(-DTINTARA_SANITIZE=ON -DTINTARA_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$here/tests/sanitizers/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
fi
SETUP="--test" "$here/scripts/build.sh" "${args[@]}"
cd "${BUILD_DIR:-$here/build}"
ctest --output-on-failure -j"$(nproc)"
