"""End-to-end harness: one private Xvfb display and one Wine prefix per run, the Windows programs
started under Wine on that display, waits on conditions with timeouts, and a clean stop of every
process it started (by its id).

Paths come from the environment (set by tests/e2e/run.sh):
  KESTROVA_WIN64_BUILD  the x86_64 cross build (Kestrova.exe, ridesim.exe)
  KESTROVA_CLI          the native kestrova-cli
  KESTROVA_E2E_DIR      where the run keeps its prefix, logs and screenshots
"""

import json
import os
import re
import shutil
import signal
import subprocess
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
WIN64_BUILD = Path(os.environ.get("KESTROVA_WIN64_BUILD", REPO / "build" / "win64"))
CLI = Path(os.environ.get("KESTROVA_CLI", REPO / "build" / "release" / "tools" / "cli" / "kestrova-cli"))
RUN_DIR = Path(os.environ.get("KESTROVA_E2E_DIR", REPO / "build" / "e2e"))

RIDESIM_EXE = WIN64_BUILD / "tools" / "ridesim" / "ridesim.exe"
KESTROVA_EXE = WIN64_BUILD / "src" / "ui" / "Kestrova.exe"
SIM_TITLE = "Kestrova Demo Ride"
MAIN_TITLE = "Kestrova"
# Where Kestrova's window opens, and positions inside its client area (its layout).
START_BUTTON = (8 + 28, 8 + 12)
STOP_BUTTON = (72 + 28, 8 + 12)
AUTO_CHANGE_CAR_BOX = (8 + 7, 70 + 8)
AUTO_BRAKES_BOX = (8 + 7, 94 + 8)
# A point of the simulator that Kestrova's window (at 119,33) never covers.
SIM_VISIBLE_POINT = (60, 300)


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
                        "-Werror", "-static", "-o", str(exe), str(source), "-luser32"], check=True)
    return exe


class Session:
    """The display, the prefix and the processes of one test run."""

    def __init__(self):
        self.dir = RUN_DIR / f"run-{os.getpid()}"
        self.dir.mkdir(parents=True, exist_ok=True)
        self.display = None
        self.xvfb = None
        self.processes = []
        self.env = None
        self.probe_exe = None

    # --- start and stop -------------------------------------------------------------------------
    def start(self):
        self.display = _free_display()
        self.xvfb = subprocess.Popen(["Xvfb", f":{self.display}", "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        wait_for(lambda: Path(f"/tmp/.X11-unix/X{self.display}").exists() or self.xvfb.poll() is not None,
                 20, "Xvfb to start")
        if self.xvfb.poll() is not None:
            raise E2EError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{self.display}", WINEPREFIX=str(self.dir / "wineprefix"),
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

    def click_in(self, title, point):
        ox, oy = self.client_origin(title)
        self.click(ox + point[0], oy + point[1])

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
        subprocess.run(["import", "-display", f":{self.display}", "-window", "root", "-crop", crop,
                        "+repage", str(path)], env=self.env, check=True)
        return path

    def strip_bmp(self, name):
        """The simulator's top 640 x 10 pixels as a 24-bit BMP, as Kestrova captures them."""
        png = self.screenshot(name + ".png", "640x10+0+0")
        bmp = self.dir / (name + ".bmp")
        subprocess.run(["convert", str(png), "-type", "TrueColor", f"BMP3:{bmp}"], check=True)
        return bmp

    def pixels(self, png, x, y, width, height):
        """RGB tuples of a rectangle of a saved screenshot, row by row."""
        done = subprocess.run(["convert", str(png), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                               "-depth", "8", "rgb:-"], capture_output=True, check=True)
        data = done.stdout
        return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def decode_strip(bmp, shunts=None):
    """Reads a strip BMP with kestrova-cli: {"vertical": v, "lateral": l, "acceleration": a,
    "speed": s}, None for a field it could not read. Without `shunts` it calibrates first and adds
    "shunts" (the four positions found)."""
    args = [str(CLI), "decode", str(bmp), "--json"]
    args += ["--shunts", ",".join(map(str, shunts))] if shunts else ["--calibrate"]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode not in (0, 3):  # 3: not every readout read, which the caller sees as None
        raise E2EError(f"kestrova-cli decode failed: {done.stderr.strip()}")
    result = json.loads(done.stdout)
    values = {name: (None if result[name] == 9999 else result[name])
              for name in ("vertical", "lateral", "acceleration", "speed")}
    if not shunts:
        values["shunts"] = tuple(result["shunts"])
    return values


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
SAVE_BUTTON = (136 + 28, 8 + 12)
LOAD_BUTTON = (200 + 28, 8 + 12)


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


def clear_settings(session):
    reg(session, "delete", SETTINGS_KEY, "/f")


def dialog_texts(session, title):
    """The texts of the dialog or message box of that title, or None when there is none."""
    status, out = session.probe("dialog", title)
    return out.splitlines() if status == 0 else None


def answer_file_dialog(session, title, name):
    """Waits for the file dialog of that title, types `name` into it and presses Enter."""
    wait_for(lambda: dialog_texts(session, title) is not None, 30, f'the dialog "{title}"')
    time.sleep(0.5)  # the dialog takes the focus once it is shown
    subprocess.run(["xdotool", "type", "--delay", "20", name], env=session.env, check=True)
    subprocess.run(["xdotool", "key", "Return"], env=session.env, check=True)
    wait_for(lambda: dialog_texts(session, title) is None, 30, f'the dialog "{title}" to close')
