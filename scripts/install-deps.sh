#!/usr/bin/env bash
# Installs the packages that building, testing and running Kestrova need, and only those that are
# missing. Never wine32: installing it breaks the wine launcher here, and only the 64-bit
# programs run.
set -euo pipefail

packages=(
  cmake make g++ clang clang-format clang-tidy libclang-rt-14-dev ccache
  googletest libgtest-dev libbenchmark-dev libpng-dev libstb-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64
  xvfb xdotool socat imagemagick x11-utils python3
  chromium fonts-dejavu-core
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
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
