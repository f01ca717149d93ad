#!/usr/bin/env bash
# Sets up, builds the tintara tool (and only what it loads), and runs it.
# Without arguments it runs the main job: the before/after preview of the
# default scene on a fresh device, written to tintara-preview.png in the
# current folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$here/build}"
TARGETS="tintara" "$here/scripts/build.sh" >&2
if (($# == 0)); then
  set -- preview
fi
exec "$BUILD_DIR/tintara" "$@"
