#!/usr/bin/env bash
# Installs the packages that building, testing and running Kestrova need, and only those that are
# missing. Debian's wine32 comes from the i386 architecture, which is added first: with it one
# Wine prefix runs the 32-bit programs beside the 64-bit ones.
set -euo pipefail

packages=(
  cmake make g++ clang clang-format libclang-rt-14-dev ccache
  googletest libgtest-dev libbenchmark-dev libpng-dev libstb-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64
  xvfb xdotool socat imagemagick x11-utils python3
  chromium fonts-dejavu-core python3-pefile wine32:i386
)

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
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
