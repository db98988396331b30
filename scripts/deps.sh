#!/usr/bin/env bash
# Installs the Debian packages a task needs, only when one is missing.
#   scripts/deps.sh          what building and playing the game needs (./play)
#   scripts/deps.sh --test   also the test suite's tools: GoogleTest, Benchmark, the fuzzers' clang,
#                            fault injection, a virtual display and clang-format (./test)
#   scripts/deps.sh --web    also the browser version's tools (scripts/build-web)
set -euo pipefail
# The build and the window client: compiler and build tools, the libraries the game links, the font it
# draws with, and Mesa's GL for machines without a vendor driver. python3 serves the browser version.
packages=(cmake ninja-build g++ python3 nlohmann-json3-dev libsqlite3-dev libsdl2-dev libepoxy-dev libglm-dev
          libstb-dev fonts-dejavu-core libgl1-mesa-dri zlib1g-dev)
for arg in "$@"; do
  case "$arg" in
    --test)
      # Debian's default clang and its sanitizer runtimes build the fuzzers; sqlite3 inspects stores.
      # GNU parallel runs the simulator's planned sweeps in the tests.
      packages+=(googletest libgtest-dev libbenchmark-dev sqlite3 clang libclang-rt-dev clang-format
                 fiu-utils libfiu-dev parallel)
      ;;
    --web)
      # The emscripten toolchain (with the parser its JS tools load), node for the npm packages, and
      # Chromium for the browser tests.
      packages+=(emscripten node-acorn nodejs chromium)
      # Some node packages carry npm inside; Debian's own splits it out.
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *)
      echo "scripts/deps.sh: unknown option $arg (--test, --web)" >&2
      exit 2
      ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
