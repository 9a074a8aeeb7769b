#!/usr/bin/env bash
# The run command: installs what is missing, builds the Windows programs, then starts the demo
# ride simulator and Kestrova under Wine (tests/e2e/demo_ride.py); the simulator opens beside
# Kestrova's window where the screen is wide enough (1,616 pixels and more).
#   With a display ($DISPLAY): both programs open there; the script waits until Kestrova closes.
#   Without one: a private Xvfb display wide enough for both, where a short demo ride is recorded
#   through the real program (Start, a click on the simulator, a wait, Stop) and screenshots are
#   left in build/demo/: ride.png (the ride, REC and Kestrova's window while it records) and
#   kestrova.png (the window after Stop, with the whole recording's graph).
# KESTROVA_SKIP_SETUP=1 skips installing and building (the programs must be built already).
# KESTROVA_WINDOWS_BUILD=DIR takes the programs from that Windows build, built already, instead of
# building build/win64; KESTROVA_DEMO_DIR=DIR keeps the prefix, logs and screenshots there
# instead of build/demo; KESTROVA_DEMO_SECONDS sets how long the headless demo records (15).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

if [ "${KESTROVA_SKIP_SETUP:-0}" != 1 ]; then
  "$repo/scripts/install-deps.sh"
  if [ -z "${KESTROVA_WINDOWS_BUILD:-}" ]; then "$repo/scripts/build.sh" win64; fi
fi

win64_build="${KESTROVA_WINDOWS_BUILD:-$repo/build/win64}"
ridesim="$win64_build/tools/ridesim/ridesim.exe"
kestrova="$win64_build/src/ui/Kestrova.exe"
for exe in "$ridesim" "$kestrova"; do
  [ -f "$exe" ] || { echo "run-demo: $exe is not built" >&2; exit 1; }
done

demo_dir="${KESTROVA_DEMO_DIR:-$repo/build/demo}"
mkdir -p "$demo_dir"
export KESTROVA_WINDOWS_BUILD="$win64_build"
display_args=()
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then display_args=(--display "$DISPLAY"); fi
# The end-to-end harness drives both programs: the same steps record a ride in its tests.
exec python3 "$repo/tests/e2e/demo_ride.py" --dir "$demo_dir" --seconds "${KESTROVA_DEMO_SECONDS:-15}" \
  --prefix "${KESTROVA_WINEPREFIX:-$demo_dir/wineprefix}" "${display_args[@]}"
