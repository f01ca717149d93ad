#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. With --sanitize, builds into
# build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
args=()
if [[ "${1:-}" == "--sanitize" ]]; then
  export BUILD_DIR="$here/build-asan" BUILD_TYPE=Debug
  args=(-DTINTARA_SANITIZE=ON -DTINTARA_BENCH=OFF)
fi
"$here/scripts/build.sh" "${args[@]}"
cd "${BUILD_DIR:-$here/build}"
ctest --output-on-failure -j"$(nproc)"
