#!/usr/bin/env bash
# Builds the release and Windows trees and runs every benchmark and timing program, printing its
# figures: the Google Benchmark programs and the recording file timing natively, then the Windows
# timing programs under Wine on a private display (cmake/wine-session.sh), with the demo ride
# simulator where they need one. Nothing here asserts a figure.
# Extra arguments: "native" or "windows" runs only that half.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
halves=("$@")
if [ ${#halves[@]} -eq 0 ]; then halves=(native windows); fi
scratch="$(mktemp -d)"
session="$repo/build/bench-wine"
cleanup() {
  "$repo/cmake/wine-session.sh" stop "$session" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

run_native() {
  "$repo/scripts/build.sh" release
  local found=0 bench
  while IFS= read -r bench; do
    found=1
    echo "== $(basename "$bench")"
    "$bench" --benchmark_min_time=0.2
  done < <(find build/release/tests/bench -maxdepth 1 -type f -executable -name '*_bench' | sort)
  if [ "$found" -eq 0 ]; then echo "bench: no benchmarks were built" >&2; exit 1; fi
  echo "== recording_file_timing (native)"
  build/release/tests/recording_file_timing "$scratch"
  # The ride page's size and first paint in headless chromium (Debian's python3 for selenium).
  echo "== ride_page_bench"
  /usr/bin/python3 "$repo/tests/bench/ride_page_bench.py" build/release/tools/cli/kestrova-cli
}

# Each Windows program with its arguments; recording_timing starts the simulator of its build.
windows_programs=(
  "graph_gdi_bench"
  "form1_graph_timing"
  "recording_file_timing $scratch"
  "recording_timing 10"
)

run_windows() {
  "$repo/scripts/build.sh" win64
  "$repo/cmake/wine-session.sh" start "$session"
  local entry name args
  for entry in "${windows_programs[@]}"; do
    read -r name args <<<"$entry"
    echo "== $name (Windows, under Wine)"
    # shellcheck disable=SC2086
    "$repo/cmake/wine-session.sh" run "$session" "build/win64/tests/$name.exe" $args
  done
  # What a recording costs under Wine, on a display and prefix of its own.
  echo "== recording_cpu"
  KESTROVA_WINDOWS_BUILD="$repo/build/win64" KESTROVA_E2E_DIR="$repo/build/bench" \
    /usr/bin/python3 "$repo/tests/bench/recording_cpu.py"
  # What the looks at the game's picture cost, the display server's part counted.
  echo "== picture_look_cpu"
  KESTROVA_WINDOWS_BUILD="$repo/build/win64" KESTROVA_E2E_DIR="$repo/build/bench" \
    /usr/bin/python3 "$repo/tests/bench/picture_look_cpu.py"
}

for half in "${halves[@]}"; do
  case "$half" in
    native) run_native ;;
    windows) run_windows ;;
    *) echo "bench: unknown part '$half' (native, windows)" >&2; exit 1 ;;
  esac
done
