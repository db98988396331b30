#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
#   scripts/deps.sh --web   also the browser version's tools
set -euo pipefail
packages=(cmake ninja-build g++ python3 googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
          libsqlite3-dev sqlite3 libsdl2-dev libepoxy-dev libglm-dev libstb-dev fonts-dejavu-core
          libgl1-mesa-dri xvfb xauth clang libclang-rt-14-dev fiu-utils libfiu-dev
          zlib1g-dev parallel)
# --web adds what the browser version needs: the emscripten toolchain (with the parser its JS tools load),
# node for the npm packages, and Chromium for the browser tests.
if [[ "${1:-}" == "--web" ]]; then
  packages+=(emscripten node-acorn nodejs chromium)
  # Some node packages carry npm inside; Debian's own splits it out.
  command -v npm >/dev/null || packages+=(npm)
fi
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
