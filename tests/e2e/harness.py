"""End-to-end harness: one private Xvfb display and one Wine prefix per run, the Windows programs
started under Wine on that display, waits on conditions with timeouts, and a clean stop of every
process it started (by its id).

Paths come from the environment (set by tests/e2e/run.sh):
  KESTROVA_WINDOWS_BUILD  a Windows cross build, x86_64 or i686 (Kestrova.exe, ridesim.exe)
  KESTROVA_CLI          the native kestrova-cli
  KESTROVA_E2E_DIR      where the run keeps its prefix, logs and screenshots
"""

import json
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
WINDOWS_BUILD = Path(os.environ.get("KESTROVA_WINDOWS_BUILD", REPO / "build" / "win64"))
CLI = Path(os.environ.get("KESTROVA_CLI", REPO / "build" / "release" / "tools" / "cli" / "kestrova-cli"))
RUN_DIR = Path(os.environ.get("KESTROVA_E2E_DIR", REPO / "build" / "e2e"))

RIDESIM_EXE = WINDOWS_BUILD / "tools" / "ridesim" / "ridesim.exe"
KESTROVA_EXE = WINDOWS_BUILD / "src" / "ui" / "Kestrova.exe"
SIM_TITLE = "Kestrova Demo Ride"
MAIN_TITLE = "Kestrova"


class Control:
    """Win32 control ids of Kestrova's window, as its layout table numbers them. The probe gives
    a control's place on the screen from its id, so that the tests copy no pixel positions."""
    GRAPH = 103  # the graph image, 640 x 480
    START = 108
    STOP = 109
    SAVE = 110
    LOAD = 111
    SHOW = 113
    AUTO_CHANGE_CAR = 116
    AUTO_BRAKES = 117
    TIME_SCALE = 123
    TIME_POSITION = 125
    Y_POSITION = 127
    VERT = 133


# Names kept for the tests: click_in takes a control id as well as a point.
START_BUTTON = Control.START
STOP_BUTTON = Control.STOP
SAVE_BUTTON = Control.SAVE
LOAD_BUTTON = Control.LOAD
AUTO_CHANGE_CAR_BOX = Control.AUTO_CHANGE_CAR
AUTO_BRAKES_BOX = Control.AUTO_BRAKES
# A point of the simulator's window that Kestrova's (from row 33 of the screen down) never covers,
# wherever the simulator opens: its top rows lie above Kestrova's window.
SIM_VISIBLE_POINT = (320, 20)
# The simulator's window: 640 x 480 in the screen's top rows, beside Kestrova's window on a screen
# of 1,616 pixels and more, against the right edge on a narrower one (Session.sim_origin).
SIM_SIZE = (640, 480)


class E2EError(AssertionError):
    pass


def wait_for(condition, timeout, what, interval=0.2):
    """Polls `condition` until it returns something true; raises with `what` after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2EError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _free_display():
    for number in range(90, 140):
        if not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists():
            return number
    raise E2EError("no free X display number from 90 to 139")


def build_probe(out_dir):
    """Cross-builds the window probe once per run."""
    exe = Path(out_dir) / "probe.exe"
    source = REPO / "tests" / "e2e" / "probe_win32.cpp"
    if not exe.exists() or exe.stat().st_mtime < source.stat().st_mtime:
        subprocess.run(["x86_64-w64-mingw32-g++-posix", "-std=c++20", "-O2", "-Wall", "-Wextra",
                        "-Wshadow", "-Wpedantic", "-Wold-style-cast", "-Wnon-virtual-dtor", "-Werror", "-static", "-o", str(exe), str(source), "-luser32"], check=True)
    return exe


class Session:
    """The display, the prefix and the processes of one test run."""

    def __init__(self, run_dir=None, screen="1920x1080", display=None, prefix=None):
        """`screen` sizes the private display (by default wide enough for the simulator beside
        Kestrova's window, where neither covers the other); `display` (":0") uses that one instead
        of a private one; `prefix` is the Wine prefix (default: wineprefix in the run's folder)."""
        self.dir = Path(run_dir) if run_dir else RUN_DIR / f"run-{os.getpid()}"
        self.dir.mkdir(parents=True, exist_ok=True)
        self.screen = screen
        self.display = display
        self.prefix = Path(prefix) if prefix else self.dir / "wineprefix"
        self.xvfb = None
        self.processes = []
        self.env = None
        self.probe_exe = None
        self._sim_origin = None

    # --- start and stop -------------------------------------------------------------------------
    def start(self):
        if self.display is None:
            number = _free_display()
            self.xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", f"{self.screen}x24",
                                          "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            wait_for(lambda: Path(f"/tmp/.X11-unix/X{number}").exists() or self.xvfb.poll() is not None,
                     20, "Xvfb to start")
            if self.xvfb.poll() is not None:
                raise E2EError("Xvfb did not start")
            self.display = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=str(self.prefix),
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        subprocess.run(["wineboot", "-i"], env=self.env, check=True, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.probe_exe = build_probe(self.dir)

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        self.processes.clear()
        if self.env is not None:
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb is not None and self.xvfb.poll() is None:
            self.xvfb.send_signal(signal.SIGTERM)
            self.xvfb.wait(timeout=10)

    # --- programs -------------------------------------------------------------------------------
    def start_program(self, exe, *args, name="program"):
        log = open(self.dir / f"{name}.out", "ab")
        process = subprocess.Popen(["wine", str(exe), *map(str, args)], env=self.env, stdout=log,
                                   stderr=subprocess.STDOUT, cwd=self.dir)
        log.close()
        self.processes.append(process)
        return process

    def start_window_program(self, exe, *args, title, name, timeout=90, interval=0.2):
        """Starts a program and waits for its window `title`. Now and then, right after another
        test's programs were killed, a Wine program's window never shows: what the screen and the
        window list held then is kept in the run's folder, and the program is started once more,
        noted in window_retries.txt."""
        for attempt in (1, 2):
            process = self.start_program(exe, *args, name=name)
            try:
                wait_for(lambda: self.window_shown(title), timeout, f'the window "{title}"',
                         interval=interval)
                return process
            except E2EError:
                if attempt == 2:
                    self.stop_program(process)
                    raise
                shot = self.screenshot(f"{name}_not_shown.png", crop=f"{self.screen}+0+0")
                hidden = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"],
                                        env=self.env, capture_output=True, text=True).stdout
                with open(self.dir / "window_retries.txt", "a") as note:
                    note.write(f'{name}: "{title}" not shown after {timeout} s; process running: '
                               f"{process.poll() is None}; windows of that name, shown or not: "
                               f"{hidden.split() or 'none'}; screen: {shot.name}\n")
                self.stop_program(process)

    def stop_program(self, process):
        if process.poll() is None:
            process.kill()
            process.wait(timeout=10)

    def run_windows(self, exe, *args, timeout=60):
        """Runs a Windows program to its end: (exit status, stdout, stderr)."""
        done = subprocess.run(["wine", str(exe), *map(str, args)], env=self.env, timeout=timeout,
                              capture_output=True, text=True, cwd=self.dir)
        return done.returncode, done.stdout, done.stderr

    def probe(self, *args):
        status, out, _ = self.run_windows(self.probe_exe, *args, timeout=30)
        return status, out.replace("\r", "")

    # --- windows and input ----------------------------------------------------------------------
    def window_shown(self, title):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                              env=self.env, capture_output=True, text=True)
        return done.returncode == 0 and done.stdout.strip() != ""

    def wait_window(self, title, timeout=60):
        wait_for(lambda: self.window_shown(title), timeout, f'the window "{title}"')

    def window_rect(self, title):
        """(x, y, width, height) of a top-level window on the screen, frame included."""
        status, out = self.probe("rect", title)
        if status != 0:
            raise E2EError(f'no window "{title}" (status {status})')
        x, y, width, height = map(int, out.split()[:4])
        return x, y, width, height

    def sim_origin(self):
        """The screen position of the simulator's window, where it placed itself for this screen
        (the same at every start on the session's display); asked of the window once it shows."""
        if self._sim_origin is None:
            self.wait_window(SIM_TITLE)
            self._sim_origin = self.window_rect(SIM_TITLE)[:2]
        return self._sim_origin

    def on_sim(self, x, y):
        """The screen point of a point (x, y) of the simulator's window."""
        ox, oy = self.sim_origin()
        return ox + x, oy + y

    def click_sim(self):
        """Clicks the simulator where Kestrova's window never covers it."""
        self.click(*self.on_sim(*SIM_VISIBLE_POINT))

    def client_origin(self, title):
        # A probe started while Wine is busy starting or ending another program has been seen to
        # fail now and then; a window that is really gone fails every time.
        for attempt in range(3):
            status, out, err = self.run_windows(self.probe_exe, "client-origin", title, timeout=30)
            if status == 0:
                x, y = out.split()
                return int(x), int(y)
            time.sleep(0.5)
        raise E2EError(f'no client origin for "{title}" (status {status}): {out}{err}'.strip())

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True)

    def control_rect(self, title, control_id):
        """The screen rectangle (x, y, width, height) of a child of that window by its id."""
        status, out = self.probe("control", title, str(control_id))
        if status != 0:
            raise E2EError(f'no control {control_id} in "{title}" (status {status}): {out}'.strip())
        x, y, width, height = map(int, out.split())
        return x, y, width, height

    def click_control(self, title, control_id, at=None, button=1):
        """Clicks a control: at its centre, or at `at` (x, y) from its top-left corner."""
        x, y, width, height = self.control_rect(title, control_id)
        dx, dy = at if at is not None else (width // 2, height // 2)
        subprocess.run(["xdotool", "mousemove", str(x + dx), str(y + dy), "click", str(button)],
                       env=self.env, check=True)

    def click_in(self, title, where):
        """Clicks a control given by its id (at its centre), or a point of the client area."""
        if isinstance(where, int):
            self.click_control(title, where)
            return
        ox, oy = self.client_origin(title)
        self.click(ox + where[0], oy + where[1])

    def keys(self, *names):
        """Presses keys together (e.g. "ctrl", "alt", "Insert") and lets them go."""
        args = ["xdotool"]
        for key in names:
            args += ["keydown", key]
        for key in reversed(names):
            args += ["keyup", key]
        subprocess.run(args, env=self.env, check=True)

    # --- the screen -----------------------------------------------------------------------------
    def screenshot(self, name, crop="1000x720+0+0"):
        path = self.dir / name
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", crop,
                        "+repage", str(path)], env=self.env, check=True)
        return path

    def sim_shot(self, name, width=SIM_SIZE[0], height=SIM_SIZE[1]):
        """A screenshot of the simulator's window (its top-left `width` x `height`), wherever it
        stands: pixel (x, y) of the picture is pixel (x, y) of the window."""
        x, y = self.sim_origin()
        return self.screenshot(name, f"{width}x{height}+{x}+{y}")

    def strip_bmp(self, name):
        """The simulator's top 640 x 10 pixels as a 24-bit BMP, as Kestrova captures them."""
        png = self.sim_shot(name + ".png", 640, 10)
        bmp = self.dir / (name + ".bmp")
        subprocess.run(["convert", str(png), "-type", "TrueColor", f"BMP3:{bmp}"], check=True)
        return bmp

    def pixels(self, png, x, y, width, height):
        """RGB tuples of a rectangle of a saved screenshot, row by row."""
        done = subprocess.run(["convert", str(png), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                               "-depth", "8", "rgb:-"], capture_output=True, check=True)
        data = done.stdout
        return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


# --- recording a ride ---------------------------------------------------------------------------
def start_recording(session):
    """Start in Kestrova, then a click on the simulator, which makes it the foreground window:
    Kestrova records the window in front."""
    session.click_in(MAIN_TITLE, Control.START)
    # The first passes calibrate on Kestrova's own window and list their failed search.
    wait_for(lambda: (lambda r: r[0] == 0 and int(r[1] or 0) > 0)(session.probe("list-count", MAIN_TITLE)),
             20, "the recording to start")
    bring_simulator_to_front(session)


def bring_simulator_to_front(session, timeout=20):
    """Clicks the simulator until it is the foreground window. A program that is still starting
    (Kestrova showing its window) can take the foreground back after the first click, so the
    click is repeated while the simulator is not in front."""
    def in_front():
        if session.probe("foreground")[1].strip() == SIM_TITLE:
            return True
        session.click_sim()
        return False
    session.click_sim()
    wait_for(in_front, timeout, "the simulator in the foreground", interval=1.0)


def stop_recording(session):
    session.click_in(MAIN_TITLE, Control.STOP)


def time_scale_position(seconds):
    """The first Time Scale position whose graph shows `seconds` (and one more): the graph spans
    0.64 * 1.5 ^ (position / 10) seconds over its 640 columns; positions run 0 .. 200."""
    position = int(10 * math.log((seconds + 1) / 0.64) / math.log(1.5)) + 1
    return max(0, min(position, 200))


def show_whole_recording(session, seconds):
    """Sets the Time Scale slider (its keys: Home, then Right) so the graph shows the whole of a
    recording `seconds` long."""
    position = time_scale_position(seconds)
    session.click_control(MAIN_TITLE, Control.TIME_SCALE)
    session.keys("Home")
    subprocess.run(["xdotool", "key", "--repeat", str(position), "--delay", "15", "Right"],
                   env=session.env, check=True)
    wait_for(lambda: trackbar(session, Control.TIME_SCALE)[0] == position, 10,
             f"the time scale at {position}")


def trackbar(session, control_id):
    """(position, minimum, maximum) of a track bar of Kestrova's window, by its control id."""
    status, out = session.probe("trackbar-id", MAIN_TITLE, str(control_id))
    if status != 0:
        raise E2EError(f"the probe cannot read the track bar {control_id}")
    position, minimum, maximum = map(int, out.split())
    return position, minimum, maximum


def moving_ride_args(ridesim_args):
    """The simulator's arguments for a ride that leaves the station by itself as soon as its
    window shows (the simulator waits for a click otherwise), unless they ask it to stand."""
    args = [str(a) for a in ridesim_args]
    return args if "--start-standing" in args else ["--start-moving", *args]


def open_both(session, ridesim_args=(), name="demo", kestrova=None, ridesim=None,
              wait_for_click=False):
    """Starts the simulator (`ridesim`, default the built one), then Kestrova (`kestrova`, default
    the built one), each where it opens by itself; returns the two processes (simulator,
    Kestrova). The ride leaves at once unless `wait_for_click`, when it waits in the station for
    a click as a rider's does."""
    args = list(ridesim_args) if wait_for_click else moving_ride_args(ridesim_args)
    sim = session.start_program(ridesim or RIDESIM_EXE, *args, name=f"ridesim_{name}")
    main = None
    try:
        session.wait_window(SIM_TITLE)
        main = session.start_window_program(kestrova or KESTROVA_EXE, title=MAIN_TITLE,
                                            name=f"kestrova_{name}")
    except BaseException:
        stop_programs(session, main, sim)
        raise
    return sim, main


def stop_programs(session, *processes):
    """Stops each process that was started (None stands for one that was not)."""
    for process in processes:
        if process is not None:
            session.stop_program(process)


def record_demo_ride(session, seconds, ridesim_args=(), name="demo", kestrova=None, during=None,
                     ridesim=None):
    """Opens the simulator and Kestrova (see open_both), records `seconds` of the ride (Start, the
    simulator to the front, Stop) and returns the two processes (simulator, Kestrova), both still
    running; on failure it stops them. `during(session)` runs just before Stop, while the ride is
    recorded."""
    sim, main = open_both(session, ridesim_args, name, kestrova, ridesim)
    try:
        start_recording(session)
        time.sleep(seconds)
        if during is not None:
            during(session)
        stop_recording(session)
        # The redraw after Stop sets the time-position slider's maximum to the sample count.
        wait_for(lambda: trackbar(session, Control.TIME_POSITION)[2] > 0, 20,
                 "the redraw after Stop")
    except BaseException:
        stop_programs(session, main, sim)
        raise
    return sim, main


# The indicators Kestrova paints into the simulator's window while it records.
INDICATOR_RED = (255, 0, 0)
INDICATOR_BACKGROUND = (8, 11, 16)
REC_AREA = (0, 0, 19, 9)  # x, y, width, height on the simulator's window


def wait_screen(session, name, condition, what, timeout=20):
    """The first screenshot of the simulator's window that meets `condition`. The simulator's own
    redraws can wipe the indicators for a moment, until the next pass paints them again, so a
    single shot may miss them."""
    def shot_if_met():
        shot = session.sim_shot(name)
        return shot if condition(shot) else None
    return wait_for(shot_if_met, timeout, what)


def red_count(session, shot, rect):
    """How many pixels of that rectangle of a screenshot are the indicators' red."""
    return session.pixels(shot, *rect).count(INDICATOR_RED)


def wait_rec_shown(session, name, timeout=20):
    """The first screenshot with REC painted on the simulator."""
    return wait_screen(session, name, lambda shot: red_count(session, shot, REC_AREA) > 20,
                       "REC on the simulator", timeout)


def whole_bmp(path):
    """True once the bitmap file at `path` is written whole: as long as its header says."""
    try:
        data = Path(path).read_bytes()
    except OSError:
        return False
    return len(data) >= 14 and data[:2] == b"BM" and struct.unpack_from("<I", data, 2)[0] == len(data)


def decode_strip(bmp, shunts=None):
    """Reads a strip BMP with kestrova-cli: {"vertical": v, "lateral": l, "acceleration": a,
    "speed": s}, None for a field it could not read. Without `shunts` it calibrates first and adds
    "shunts" (the four positions found)."""
    args = [str(CLI), "decode", str(bmp), "--json"]
    args += ["--fields", ",".join(map(str, shunts))] if shunts else ["--calibrate"]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode not in (0, 3):  # 3: not every readout read, which the caller sees as None
        raise E2EError(f"kestrova-cli decode failed: {done.stderr.strip()}")
    result = json.loads(done.stdout)
    values = {name: (None if result[name] == 9999 else result[name])
              for name in ("vertical", "lateral", "acceleration", "speed")}
    if not shunts:
        values["shunts"] = tuple(result["shunts"])
    return values


def wait_strip_read(session, name, shunts, timeout=20):
    """(bmp, readouts) of the first strip snapshot on which every field reads at `shunts`. The
    simulator's window is on the screen a moment before its first frame is painted, and a
    snapshot taken then reads nothing."""
    def read_if_painted():
        bmp = session.strip_bmp(name)
        values = decode_strip(bmp, shunts)
        return (bmp, values) if None not in values.values() else None
    return wait_for(read_if_painted, timeout, f"a painted strip that reads at {shunts}")


def write_profile(path, rows):
    """A ride CSV from (time_ms, vertical, lateral, acceleration, speed) rows."""
    lines = ["time_ms,vertical,lateral,acceleration,speed"]
    lines += [",".join(str(v) for v in row) for row in rows]
    Path(path).write_text("\n".join(lines) + "\n")
    return Path(path)


def read_log(path):
    """The simulator's character log as (milliseconds, character) pairs."""
    if not Path(path).exists():
        return []
    entries = []
    for line in Path(path).read_text().splitlines():
        ms, _, char = line.partition(" ")
        if ms.isdigit() and char:
            entries.append((int(ms), char))
    return entries


# --- settings in the registry and dialogs (files and settings tests) ----------------------------
SETTINGS_KEY = r"HKCU\Software\Tarnwick\Kestrova"


def reg(session, *args):
    """Runs Wine's reg tool in the session's prefix: (exit status, output)."""
    done = subprocess.run(["wine", "reg", *args], env=session.env, capture_output=True, text=True,
                          timeout=60)
    return done.returncode, done.stdout.replace("\r", "")


def settings_values(session):
    """The values under the settings key as {name: (type, text)}; empty when the key is absent."""
    status, out = reg(session, "query", SETTINGS_KEY)
    values = {}
    if status != 0:
        return values
    for line in out.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = (parts[1], parts[2] if len(parts) == 3 else "")
    return values


def kept_rides_folder(session):
    """Where Kestrova keeps the rides in the session's prefix: the user's local application
    data (drive_c/users/<user>/AppData/Local), Kestrova\\Kept rides."""
    users = [p for p in (session.prefix / "drive_c" / "users").iterdir()
             if p.name != "Public" and (p / "AppData").exists()]
    return users[0] / "AppData" / "Local" / "Kestrova" / "Kept rides"


def samples_in_journal(data):
    """The samples a journal's bytes hold: for Kestrova's marked layout ("KJNL", version, then a
    block per hand-over: "KBLK", kind, first, count, CRC-32, and for kind 1 the records), those of
    the blocks it holds whole; for the earlier layout its whole 20-byte records after the count."""
    if not data.startswith(b"KJNL"):
        return max(0, (len(data) - 4) // 20)
    samples, at = 0, 8
    while at + 20 <= len(data) and data[at:at + 4] == b"KBLK":
        kind, first, count = struct.unpack_from("<III", data, at + 4)
        end = at + 20 + (20 * count if kind == 1 else 0)
        if end > len(data):
            break
        samples = first + count if kind == 1 else count
        at = end
    return samples


def journal_samples(session):
    """The samples the journal of the ride being recorded holds (0 while there is no journal).
    The newest journal is the one being written."""
    newest = []
    for journal in kept_rides_folder(session).glob("*.journal"):
        try:
            newest.append((journal.stat().st_mtime, journal))
        except FileNotFoundError:  # a ride that ended between the listing and the look
            continue
    if not newest:
        return 0
    try:
        return samples_in_journal(max(newest)[1].read_bytes())
    except OSError:  # held without sharing by the writer for a moment, or gone
        return 0


def wait_recorded(session, samples, what, timeout=60):
    """Waits until the recording has added `samples` samples to its journal: so many passes of its
    own, at whatever speed Wine runs them (about 50 a second)."""
    start = journal_samples(session)
    wait_for(lambda: journal_samples(session) >= start + samples, timeout, what)


def clear_settings(session):
    reg(session, "delete", SETTINGS_KEY, "/f")


def dialog_texts(session, title):
    """The texts of the dialog or message box of that title, or None when there is none."""
    status, out = session.probe("dialog", title)
    return out.splitlines() if status == 0 else None


def wait_foreground(session, title, timeout=30):
    """Waits until the window of that title is the foreground one, which typed keys reach (a
    dialog takes the focus only once it is shown)."""
    wait_for(lambda: session.probe("foreground")[1].strip() == title, timeout,
             f'"{title}" in the foreground')


def type_into_dialog(session, title, name):
    """Types `name` into the dialog of that title once it has the focus, until the control with
    the focus holds it: keys typed while a dialog is still taking the focus can go astray, and are
    then typed again."""
    wait_foreground(session, title)

    def focused_text():
        status, out = session.probe("dialog-focus", title)
        return out.rstrip("\n") if status == 0 else None

    for attempt in range(3):
        wait_for(lambda: focused_text() is not None, 30, f'the focus in "{title}"')
        held = focused_text() or ""
        if held and held != name:
            subprocess.run(["xdotool", "key", "End", *["BackSpace"] * len(held)], env=session.env,
                           check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", name], env=session.env, check=True)
        try:
            wait_for(lambda: focused_text() == name, 10, f'"{name}" typed into "{title}"')
            return
        except E2EError:
            if attempt == 2:
                raise


def type_into_file_dialog(session, title, name):
    """Waits for the file dialog of that title, types `name` into it and presses Enter (a folder's
    path opens that folder in the dialog)."""
    wait_for(lambda: dialog_texts(session, title) is not None, 30, f'the dialog "{title}"')
    type_into_dialog(session, title, name)
    subprocess.run(["xdotool", "key", "Return"], env=session.env, check=True)


def answer_file_dialog(session, title, name):
    """Waits for the file dialog of that title, types `name` into it and presses Enter."""
    type_into_file_dialog(session, title, name)
    wait_for(lambda: dialog_texts(session, title) is None, 30, f'the dialog "{title}" to close')


# --- the ride page through the shell ------------------------------------------------------------
REPORT_BUTTON = 178  # Kestrova's Report button, by its control id


def register_html_handler(session):
    """Registers a stand-in browser for .html files in the session's prefix (HKCR\\.html ->
    htmlfile, whose open command is "C:\\rec.exe" "%1"): it writes its command line to
    C:\\rec.exe.txt. Returns the path of that record, removed if it was there."""
    drive_c = Path(session.env["WINEPREFIX"]) / "drive_c"
    shutil.copy(WINDOWS_BUILD / "tests" / "command_line_recorder.exe", drive_c / "rec.exe")
    record = drive_c / "rec.exe.txt"
    record.unlink(missing_ok=True)
    for key, data in ((r"HKCR\.html", "htmlfile"),
                      (r"HKCR\htmlfile\shell\open\command", '"C:\\rec.exe" "%1"')):
        status, out = reg(session, "add", key, "/ve", "/d", data, "/f")
        if status != 0:
            raise E2EError(f"cannot register the .html handler: {out}")
    return record


def received_page(session, record, timeout=60):
    """The Unix path of the page the stand-in browser was started with, once it was; the record
    is removed for the next page."""
    wait_for(record.exists, timeout, "the .html handler to be started with a page")
    words = re.findall(r'"([^"]*)"', record.read_text(encoding="utf-8"))
    record.unlink()
    if len(words) != 2 or words[0] != "C:\\rec.exe":
        raise E2EError(f"the .html handler was started as {words}")
    done = subprocess.run(["wine", "winepath", "-u", words[1]], env=session.env,
                          capture_output=True, text=True, timeout=60)
    return Path(done.stdout.strip())
