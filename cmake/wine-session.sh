#!/usr/bin/env bash
# Runs Windows programs under Wine on a private display, in a Wine prefix of their own.
#   wine-session.sh start DIR        starts Xvfb and a wineserver for the prefix DIR/prefix (made
#                                    on first use) and notes their process ids in DIR/session
#   wine-session.sh stop DIR         ends the processes that start noted, by their ids
#   wine-session.sh run DIR EXE ...  runs EXE under Wine in the session of DIR; without a running
#                                    session it starts one for this program alone and stops it
# The Windows build names "run DIR" as its CROSSCOMPILING_EMULATOR, and its ctest fixture
# starts and stops the session around the Windows tests, so `ctest` works by itself.
set -euo pipefail

command="${1:-}"
dir="${2:-}"
if [ -z "$command" ] || [ -z "$dir" ]; then
  echo "usage: wine-session.sh start|stop DIR | run DIR EXE [ARGS...]" >&2
  exit 2
fi
shift 2
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
state="$dir/session"
export WINEPREFIX="$dir/prefix" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="

alive() { [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; }

# Reads the state file: xvfb_pid, server_pid and display.
read_state() {
  xvfb_pid="" server_pid="" display=""
  # shellcheck disable=SC1090
  [ -f "$state" ] && . "$state"
  return 0
}

running() {
  read_state
  alive "$xvfb_pid" && alive "$server_pid"
}

start() {
  if running; then return 0; fi
  stop
  # Xvfb picks a free display itself and writes its number to fd 3 once it accepts clients.
  : >"$dir/display"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" \
    </dev/null >"$dir/xvfb.log" 2>&1 &
  local xvfb=$! waited=0
  until [ -s "$dir/display" ]; do
    if ! alive "$xvfb" || [ "$waited" -ge 200 ]; then
      echo "wine-session: Xvfb did not start (see $dir/xvfb.log)" >&2
      kill "$xvfb" 2>/dev/null || true
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  local number
  number="$(tr -dc 0-9 <"$dir/display")"
  # A persistent server in the foreground: its id is the one noted, and it lives until stopped.
  mkdir -p "$WINEPREFIX"
  setsid wineserver -f -p </dev/null >"$dir/wineserver.log" 2>&1 &
  local server=$!
  printf 'xvfb_pid=%s\nserver_pid=%s\ndisplay=:%s\n' "$xvfb" "$server" "$number" >"$state"
  # Wine names the server's folder after the prefix's device and inode (under /tmp/.wine-UID, or
  # a /tmp/wine-* folder in Debian's build); a program started before the socket exists would
  # start a server of its own.
  local server_dir
  server_dir="$(stat -c 'server-%D-%i' "$WINEPREFIX" | awk -F- '{ printf "%s-%s-%x", $1, $2, $3 }')"
  waited=0
  until compgen -G "/tmp/.wine-$(id -u)/$server_dir/socket" >/dev/null ||
    compgen -G "/tmp/wine-*/$server_dir/socket" >/dev/null; do
    if ! alive "$server" || [ "$waited" -ge 200 ]; then
      echo "wine-session: the wineserver did not start (see $dir/wineserver.log)" >&2
      stop
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  # Wine's own processes (services, the desktop) start here, on this display and with their
  # output in a file, not with the first program, whose output they would keep open.
  local boot=()
  [ -f "$WINEPREFIX/system.reg" ] || boot=(-i)
  DISPLAY=":$number" wineboot "${boot[@]}" </dev/null >"$dir/wineboot.log" 2>&1 || {
    echo "wine-session: wineboot failed (see $dir/wineboot.log)" >&2
    stop
    return 1
  }
  # No window manager runs on the private display, and Wine waits up to 2 s for one to withdraw
  # each top-level window it manages when the window is hidden or destroyed (winex11's
  # wait_for_withdrawn_state): every window test paid that wait. Unmanaged windows are unmapped
  # at once; nothing else changes where no manager would have drawn or moved them.
  DISPLAY=":$number" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    </dev/null >>"$dir/wineboot.log" 2>&1 || true
  # The prefix holds someone's saved settings, unlike every default, as a used machine does: the
  # window's tests keep settings of their own and must not see these.
  printf '%s\r\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Software\Tarnwick\Kestrova]' '"Check1"="0"' \
    '"Check4"="1"' '"Check5"="1"' '"TrackBar1"="77"' '"TrackBar3"="100"' '"Color1"="255"' \
    '"Position1"="30"' >"$dir/saved-settings.reg"
  DISPLAY=":$number" wine reg import "$(winepath -w "$dir/saved-settings.reg" 2>/dev/null)" \
    </dev/null >>"$dir/wineboot.log" 2>&1 || true
}

stop() {
  read_state
  local pid
  # The server ends the Windows processes of this prefix first (Wine's own services and desktop
  # outlive a server that is simply killed), then the server and the display end by their ids.
  if alive "$server_pid"; then timeout 30 wineserver -k >/dev/null 2>&1 || true; fi
  for pid in "$server_pid" "$xvfb_pid"; do
    if alive "$pid"; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do alive "$pid" || break; sleep 0.1; done
      alive "$pid" && kill -KILL "$pid" 2>/dev/null || true
    fi
  done
  rm -f "$state"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  run)
    [ $# -ge 1 ] || { echo "wine-session: run needs a program" >&2; exit 2; }
    own=0
    exec 9>"$dir/lock"
    if ! running; then
      # One session for this program alone; programs started alongside wait for it to end.
      flock 9
      if ! running; then
        own=1
        start
      fi
    fi
    read_state
    if [ "$own" -eq 0 ]; then
      exec 9>&-
      DISPLAY="$display" exec wine "$@"
    fi
    status=0
    DISPLAY="$display" wine "$@" || status=$?
    stop
    exit "$status"
    ;;
  *)
    echo "wine-session: unknown command '$command'" >&2
    exit 2
    ;;
esac
