#!/usr/bin/env bash
# Sets up, builds, and runs the tintara tool. Without arguments it runs the
# main job: the before/after preview of the default scene on a fresh device,
# written to tintara-preview.png in the current folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}" "$here/scripts/build.sh" >&2
if (($# == 0)); then
  set -- preview
fi
exec "${BUILD_DIR:-$here/build}/tintara" "$@"
