#!/usr/bin/env bash
# Builds the Debian package of the tool: the tool, its libraries, the settings
# bundle, the manual page and the shell completions under /usr, with the
# dependencies dpkg-shlibdeps finds. A release build of its own, without tests
# or benchmarks, in build-package/ (or $BUILD_DIR); the package lands in its
# packages/ folder, and its path is printed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$here/build-package}" BUILD_TYPE="${BUILD_TYPE:-Release}"
"$here/scripts/build.sh" -DTINTARA_TESTS=OFF -DTINTARA_BENCH=OFF >&2
(cd "$BUILD_DIR" && cpack -G DEB >&2)
ls "$BUILD_DIR"/packages/tintara_*.deb
