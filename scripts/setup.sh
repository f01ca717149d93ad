#!/usr/bin/env bash
# Installs the Debian packages a job needs, when any is missing. Without
# arguments: what the tintara tool needs to build and run, nothing more.
#   --test   also GoogleTest, Google Benchmark (the whole tree builds the
#            benchmarks), ccache, Chromium with chromedriver for the
#            studio's browser test, and what the install tests use: man and
#            groff (the manual page), zsh (its completion), dpkg-dev (the
#            package's dependencies)
#   --bench  also GNU libobjc (the runtime compared with ours) and python3
#            (the figures' table)
#   --fuzz   also clang and its runtime libraries (libFuzzer)
# Without root and without sudo it names the packages to install instead.
set -euo pipefail
packages=(build-essential cmake pkg-config libplist-dev libcairo2-dev libpango1.0-dev libpng-dev libturbojpeg0-dev
          libcli11-dev nlohmann-json3-dev fonts-dejavu-core libcpp-httplib-dev libimagequant-dev)
for arg in "$@"; do
  case "$arg" in
    --test) packages+=(ccache libgtest-dev libgmock-dev libbenchmark-dev chromium chromium-driver
                       man-db groff-base zsh dpkg-dev) ;;
    --bench) packages+=(ccache libbenchmark-dev libobjc-12-dev python3) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "setup: unknown option $arg (known: --test, --bench, --fuzz)" >&2; exit 2 ;;
  esac
done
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
