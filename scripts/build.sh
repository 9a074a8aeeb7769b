#!/usr/bin/env bash
# Configures and builds every tree:
#   build/native   clang++, Debug, sanitizers and fuzzers: the native unit tests
#   build/win64    mingw-w64 x86_64, Release: Kestrova.exe, ridesim.exe, kestrova-cli.exe, tests
#   build/win32    mingw-w64 i686, Release: the same programs and tests, run under 32-bit Wine
#   build/release  g++ Release with benchmarks: the native kestrova-cli and the benchmarks
#   build/tsan     clang++, the thread sanitizer: the unit test programs alone
#   build/dist-x64, build/dist-x86   the programs alone, Release, for the release zips
#                  (scripts/package.sh); not among the default trees
# Extra arguments name the trees to build (default: native, win64, win32, release). KESTROVA_JOBS
# sets how many jobs a build runs at once (default: one a core).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
jobs="${KESTROVA_JOBS:-$(nproc)}"
# ccache keeps compiled objects across trees, clones and worktrees of the same sources.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$repo")}" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# configure_and_build DIR cmake-options...: configures build/DIR and builds the target
# $build_target (default: all).
configure_and_build() {
  local dir="$1"
  shift
  echo "build: $dir"
  cmake -S . -B "build/$dir" "${launcher[@]}" "$@" >"build/$dir.configure.log" 2>&1 ||
    { cat "build/$dir.configure.log"; return 1; }
  cmake --build "build/$dir" -j "$jobs" --target "${build_target:-all}"
}

trees=("$@")
if [ ${#trees[@]} -eq 0 ]; then trees=(native win64 win32 release); fi
mkdir -p build
for tree in "${trees[@]}"; do
  case "$tree" in
    native)
      configure_and_build native -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_COMPILER=clang -DKESTROVA_SANITIZE=ON -DKESTROVA_FUZZ=ON \
        -DKESTROVA_FUZZ_SECONDS="${KESTROVA_FUZZ_SECONDS:-10}" ;;
    win64)
      configure_and_build win64 -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake ;;
    win32)
      configure_and_build win32 -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake ;;
    dist-x64)
      configure_and_build dist-x64 -DCMAKE_BUILD_TYPE=Release -DKESTROVA_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake ;;
    dist-x86)
      configure_and_build dist-x86 -DCMAKE_BUILD_TYPE=Release -DKESTROVA_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake ;;
    tsan)
      build_target=unit_tests configure_and_build tsan -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKESTROVA_THREAD_SANITIZER=ON ;;
    release)
      configure_and_build release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
        -DCMAKE_C_COMPILER=gcc -DKESTROVA_BENCH=ON -DKESTROVA_TESTS=OFF ;;
    *) echo "build: unknown tree '$tree' (native, win64, win32, release, tsan, dist-x64, dist-x86)" >&2; exit 1 ;;
  esac
done
