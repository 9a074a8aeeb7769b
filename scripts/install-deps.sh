#!/usr/bin/env bash
# Installs the packages that building, testing and running Kestrova need, and only those that are
# missing. Debian's wine32 (from the i386 architecture, added first) runs the 32-bit programs beside
# the 64-bit ones in one Wine prefix; it is installed only where the kernel runs 32-bit programs
# (scripts/runs-32-bit.sh), since elsewhere the wine launcher would pick it and run nothing.
set -euo pipefail

packages=(
  cmake make g++ clang clang-format clang-tidy libclang-rt-14-dev ccache
  googletest libgtest-dev libbenchmark-dev libpng-dev libstb-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64
  xvfb xdotool socat imagemagick x11-utils python3
  chromium chromium-driver python3-selenium fonts-dejavu-core nlohmann-json3-dev python3-pefile
  python3-scipy
)
# npm installs the ride page's uPlot at build time; a machine that has Node.js from elsewhere
# keeps it.
if ! command -v npm >/dev/null; then packages+=(npm); fi
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if "$repo/scripts/runs-32-bit.sh"; then
  packages+=(wine32:i386)
elif dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
  echo "install-deps: wine32 is installed, but this machine runs no 32-bit programs: Wine will" \
    "run nothing until it is removed (apt-get remove wine32:i386)" >&2
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "install-deps: installing ${missing[*]}"
if [[ " ${missing[*]} " == *" wine32:i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
