#!/usr/bin/env bash
# Installs the Debian packages a job needs, when any is missing. Without
# arguments: what the tintara tool needs to build and run, nothing more.
#   --test   also GoogleTest, Google Benchmark (the whole tree builds the
#            benchmarks), ccache, and Chromium with chromedriver and npm for the
#            studio's browser test, which also needs axe-core from the npm
#            registry (tests/studio/browser, installed from its lock file);
#            and what the install tests use: man and groff (the manual page),
#            zsh (its completion), dpkg-dev (the package's dependencies)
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
                       man-db groff-base zsh dpkg-dev)
            # npm may come with Node.js from elsewhere (whose package conflicts with Debian's npm).
            command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
    --bench) packages+=(ccache libbenchmark-dev libobjc-12-dev python3) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "setup: unknown option $arg (known: --test, --bench, --fuzz)" >&2; exit 2 ;;
  esac
done
# The browser test's npm packages, once the Debian ones are there (run at exit,
# so also when nothing was missing). Bounded in time; offline it says what to
# run later and leaves the rest of the setup standing.
browser_tools() {
  local dir="$(cd "$(dirname "$0")/.." && pwd)/tests/studio/browser"
  [[ -f "$dir/node_modules/axe-core/axe.min.js" ]] && return 0
  if ! command -v npm >/dev/null 2>&1; then
    echo "setup: npm is missing; the studio's browser test needs axe-core (apt-get install npm, then run this again)" >&2
    return 0
  fi
  echo "setup: installing axe-core for the studio's browser test (npm ci in tests/studio/browser)" >&2
  if ! timeout 300 npm ci --prefix "$dir" --no-audit --no-fund --ignore-scripts --loglevel=error >&2; then
    echo "setup: npm could not install axe-core (offline, or the registry is unreachable); the studio's browser" \
         "test fails until 'npm ci --prefix tests/studio/browser' succeeds" >&2
  fi
}
for arg in "$@"; do [[ "$arg" == "--test" ]] && trap browser_tools EXIT; done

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
