#!/usr/bin/env bash
# Sets up, builds, and runs the tintara tool. Without arguments it runs the
# main job: the colour inspector on the default primary colour against white.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}" "$here/scripts/build.sh" >&2
if (($# == 0)); then
  set -- colour "#10b6ec" "#ffffff"
fi
exec "${BUILD_DIR:-$here/build}/tintara" "$@"
