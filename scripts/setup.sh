#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when any is missing.
# Without root and without sudo it names the packages to install instead.
# With --bench also those that only scripts/bench.sh uses: GNU libobjc (the
# runtime compared with ours) and python3 (the figures' table).
set -euo pipefail
packages=(build-essential cmake pkg-config ccache clang libclang-rt-dev libplist-dev libcairo2-dev libpango1.0-dev libpng-dev
          libturbojpeg0-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev fonts-dejavu-core
          libcpp-httplib-dev chromium chromium-driver
          libimagequant-dev)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(libobjc-12-dev python3)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
echo "setup: installing ${missing[*]}" >&2
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: not root and no sudo; install these packages as root, then run this again:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
"${SUDO[@]}" apt-get update -q >&2
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
