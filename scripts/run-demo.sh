#!/usr/bin/env bash
# The run command: installs what is missing, builds the Windows programs, then starts the demo
# ride simulator at 0,0 and Kestrova beside it under Wine.
#   With a display ($DISPLAY): both programs open there; the script waits until Kestrova closes.
#   Without one: a private Xvfb display, where a short demo ride is recorded through the real
#   program (Start, a click on the simulator, a wait, Stop) and screenshots are left in
#   build/demo/: ride.png (the simulator while Kestrova records it) and kestrova.png (the window
#   after Stop, with the recording's graph).
# KESTROVA_SKIP_SETUP=1 skips installing and building (the programs must be built already).
# KESTROVA_WIN64_BUILD=DIR takes the programs from that Windows build, built already, instead of
# building build/win64; KESTROVA_DEMO_DIR=DIR keeps the prefix, logs and screenshots there
# instead of build/demo; KESTROVA_DEMO_SECONDS sets how long the headless demo records (15).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

if [ "${KESTROVA_SKIP_SETUP:-0}" != 1 ]; then
  "$repo/scripts/install-deps.sh"
  if [ -z "${KESTROVA_WIN64_BUILD:-}" ]; then "$repo/scripts/build.sh" win64; fi
fi

win64_build="${KESTROVA_WIN64_BUILD:-$repo/build/win64}"
ridesim="$win64_build/tools/ridesim/ridesim.exe"
kestrova="$win64_build/src/ui/Kestrova.exe"
for exe in "$ridesim" "$kestrova"; do
  [ -f "$exe" ] || { echo "run-demo: $exe is not built" >&2; exit 1; }
done

demo_dir="${KESTROVA_DEMO_DIR:-$repo/build/demo}"
mkdir -p "$demo_dir"
export WINEDEBUG=-all
export WINEPREFIX="${KESTROVA_WINEPREFIX:-$demo_dir/wineprefix}"
started_pids=()
xvfb_pid=""

cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Waits until a visible window has exactly this title, for at most $2 seconds.
wait_window() {
  local title="$1" timeout="$2" waited=0
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    sleep 0.5
    waited=$((waited + 1))
    if [ "$waited" -gt $((timeout * 2)) ]; then
      echo "run-demo: the window \"$title\" did not appear within $timeout s" >&2
      return 1
    fi
  done
}

headless=1
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then headless=0; fi

if [ "$headless" -eq 1 ]; then
  number=90
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
  done
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$number"
  for _ in $(seq 1 40); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.25; done
  echo "run-demo: no display, using a private Xvfb on $DISPLAY"
fi

echo "run-demo: preparing the Wine prefix $WINEPREFIX"
wineboot -i >/dev/null 2>&1

wine "$ridesim" >"$demo_dir/ridesim.out" 2>&1 &
started_pids+=($!)
wait_window "Kestrova Demo Ride" 90
wine "$kestrova" >"$demo_dir/kestrova.out" 2>&1 &
kestrova_pid=$!
started_pids+=("$kestrova_pid")
wait_window "Kestrova" 90

if [ "$headless" -eq 0 ]; then
  echo "run-demo: the simulator and Kestrova are open on $DISPLAY. Press Start in Kestrova,"
  echo "run-demo: then click the simulator: Kestrova records it while it is in front. To stop,"
  echo "run-demo: click Kestrova's window and press Stop; the graph shows the ride. Close Kestrova"
  echo "run-demo: to end the demo."
  wait "$kestrova_pid" || true
  exit 0
fi

# The buttons lie at fixed places of Kestrova's client area; the window probe says where that is.
probe="$demo_dir/probe.exe"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -o "$probe" "$repo/tests/e2e/probe_win32.cpp" \
  -luser32
read -r origin_x origin_y < <(wine "$probe" client-origin Kestrova | tr -d '\r')
xdotool mousemove $((origin_x + 36)) $((origin_y + 20)) click 1    # Start
sleep 1
xdotool mousemove 60 300 click 1                                   # the simulator to the front
seconds="${KESTROVA_DEMO_SECONDS:-15}"
sleep "$seconds"
import -window root -crop 640x480+0+0 "$demo_dir/ride.png"
xdotool mousemove $((origin_x + 100)) $((origin_y + 20)) click 1   # Stop
sleep 3
# The graph spans 1.5^(position / 10) * 0.64 seconds: the Time Scale slider (its keys: Home, then
# Right) goes to the first position that shows the whole recording.
position="$(awk -v s="$seconds" 'BEGIN { p = int(10 * log((s + 1) / 0.64) / log(1.5)) + 1;
  print (p > 200 ? 200 : p) }')"
xdotool mousemove $((origin_x + 425)) $((origin_y + 22)) click 1   # Time Scale, for its keys
xdotool key Home
xdotool key --repeat "$position" --delay 15 Right
sleep 2
import -window root -crop 1000x720+0+0 "$demo_dir/kestrova.png"
echo "run-demo: recorded a demo ride; screenshots: $demo_dir/ride.png (the ride while recording)"
echo "run-demo: and $demo_dir/kestrova.png (Kestrova after Stop)"
