#!/usr/bin/python3
"""What a recording costs the machine: Kestrova.exe recording the demo ride simulator under Wine,
on a private display and Wine prefix of its own, with real clicks. For each program given it prints
the CPU seconds of Kestrova.exe and of the wineserver per window of time (idle beside the
simulator, recording, holding the simulator after an automatic pause), the passes a second, and
how many of the simulator's frames the recording holds on a ramp profile, whose speed readout
changes every millisecond and so at every frame. Prints figures; asserts nothing.

  recording_cpu.py [--seconds S] [--program NAME=PATH\\Kestrova.exe ...]

Without --program it measures the build's Kestrova.exe (KESTROVA_WIN64_BUILD, as the end-to-end
tests). Several programs are measured one after another in the same run, so that their figures
can be set side by side.
"""

import argparse
import os
import shutil
import statistics
import struct
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402
from harness import (AUTO_BRAKES_BOX, MAIN_TITLE, SAVE_BUTTON, SIM_TITLE,  # noqa: E402
                     SIM_VISIBLE_POINT, START_BUTTON, STOP_BUTTON, answer_file_dialog, read_log,
                     wait_for, write_profile)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
RIDE_SECONDS = 900
SAMPLE = struct.Struct("<iffff")


# --- processes and their CPU time -----------------------------------------------------------------
def _prefix_of(pid):
    try:
        environ = Path(f"/proc/{pid}/environ").read_bytes().split(b"\0")
    except OSError:
        return None
    for entry in environ:
        if entry.startswith(b"WINEPREFIX="):
            return entry[len(b"WINEPREFIX="):].decode(errors="replace")
    return None


def find_pid(session, matches):
    """The process of the session's prefix whose command line or name `matches`."""
    prefix = session.env["WINEPREFIX"]
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            cmdline = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
            comm = (entry / "comm").read_text().strip()
        except OSError:
            continue
        if matches(cmdline, comm) and _prefix_of(entry.name) == prefix:
            return int(entry.name)
    return None


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def measure_cpu(pids, seconds):
    """CPU seconds each process uses over `seconds` of wall time, and the machine's load average
    at the end (other work on the machine slows what is measured)."""
    before = {name: cpu_seconds(pid) for name, pid in pids.items()}
    time.sleep(seconds)
    used = {name: cpu_seconds(pid) - before[name] for name, pid in pids.items()}
    used["load"] = os.getloadavg()[0]
    return used


# --- the recording file and the ramp --------------------------------------------------------------
def ramp_profile(path):
    """Speed climbing from 0 to 999 every second, a unit a millisecond, so that every frame shows
    another value; the lateral G names the second (-9.9 .. 9.9: 199 seconds apart). A sample's ride
    time is second * 1000 + speed."""
    rows = []
    for second in range(RIDE_SECONDS):
        lateral = (second % 199 - 99) / 10
        start = second * 1000
        rows += [(start, 1.0, lateral, 0.0, 0), (start + 999, 1.0, lateral, 0.0, 999)]
    return write_profile(path, rows)


def ride_ms(lateral, speed):
    return (int(round(lateral * 10)) + 99) * 1000 + int(round(speed))


def read_samples(path):
    data = path.read_bytes()
    count = struct.unpack_from("<i", data)[0]
    return [SAMPLE.unpack_from(data, 4 + SAMPLE.size * i) for i in range(count)]


def read_frames(path):
    """The ride times of the frames the simulator showed, from its frame log."""
    frames = []
    for line in path.read_text().splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0].isdigit():
            frames.append(int(parts[0]) % (199 * 1000))
    return frames


def frame_figures(samples, frames):
    """The frames shown between the first and the last one recorded, those present in the
    recording, and the recorded values that were no frame (read while the strip was redrawn)."""
    recorded = {ride_ms(s[2], s[4]) for s in samples}
    shown = [f for f in frames if recorded and min(recorded) <= f <= max(recorded)]
    present = [f for f in shown if f in recorded]
    missed = [f for f in shown if f not in recorded]
    strays = recorded - set(frames)
    return shown, present, missed, strays


# --- one program ----------------------------------------------------------------------------------
class Bench:
    def __init__(self, session, seconds):
        self.session = session
        self.seconds = seconds
        self.processes = []

    def start(self, exe, *args, name):
        process = self.session.start_program(exe, *args, name=name)
        self.processes.append(process)
        return process

    def stop_all(self):
        for process in self.processes:
            self.session.stop_program(process)
        self.processes.clear()
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE)
                 and not self.session.window_shown(SIM_TITLE), 60, "both windows to close")

    def start_pair(self, app, profile, log, *sim_args):
        self.start(harness.RIDESIM_EXE, "--profile", profile, "--log", log, *sim_args,
                   name="ridesim")
        self.session.wait_window(SIM_TITLE)
        self.start(app / "Kestrova.exe", name="kestrova")
        self.session.wait_window(MAIN_TITLE, timeout=90)
        def pid_of(matches, what):
            return wait_for(lambda: find_pid(self.session, matches), 30, what)
        return {
            "Kestrova.exe": pid_of(lambda cmd, comm: "kestrova.exe" in cmd.lower(), "Kestrova.exe"),
            "wineserver": pid_of(lambda cmd, comm: comm.startswith("wineserver"), "the wineserver"),
        }

    def start_recording(self):
        self.session.click_in(MAIN_TITLE, START_BUTTON)
        time.sleep(1)
        self.session.click(*SIM_VISIBLE_POINT)
        wait_for(lambda: self.session.probe("foreground")[1].strip() == SIM_TITLE, 10,
                 "the simulator in the foreground")

    def run(self, exe):
        app = self.session.dir / f"app-{int(time.monotonic() * 1000)}"
        app.mkdir()
        shutil.copy(exe, app / "Kestrova.exe")
        figures = {}
        try:
            # Idle beside the simulator, then recording the ramp.
            pids = self.start_pair(app, ramp_profile(app / "ramp.csv"), app / "ramp.keys",
                                   "--frames", app / "ramp.frames")
            time.sleep(2)
            figures["idle"] = measure_cpu(pids, self.seconds)
            self.start_recording()
            time.sleep(1)
            started = time.monotonic()
            figures["recording"] = measure_cpu(pids, self.seconds)
            self.session.click_in(MAIN_TITLE, STOP_BUTTON)
            recorded_s = time.monotonic() - started + 1
            time.sleep(1)
            self.session.click_in(MAIN_TITLE, SAVE_BUTTON)
            answer_file_dialog(self.session, "Save ZIveva File", "ramp")
            saved = app / "ramp.ksv"
            wait_for(lambda: saved.exists() and saved.stat().st_size == 20_000_024, 60, "the save")
            figures["samples"] = read_samples(saved)
            figures["frames"] = read_frames(app / "ramp.frames")
            figures["recorded_s"] = recorded_s
            self.stop_all()

            # Holding: a lateral beyond its limit pauses the simulator on the first valid pass.
            breach = write_profile(app / "breach.csv", [(0, 1.0, 2.5, 0.0, 30),
                                                        (RIDE_SECONDS * 1000, 1.0, 2.5, 0.0, 30)])
            pids = self.start_pair(app, breach, app / "breach.keys")
            self.session.click_in(MAIN_TITLE, AUTO_BRAKES_BOX)
            self.start_recording()
            wait_for(lambda: [c for _, c in read_log(app / "breach.keys")] == ["P"], 30,
                     "the pause")
            time.sleep(1)
            figures["holding"] = measure_cpu(pids, self.seconds)
            self.session.click_in(MAIN_TITLE, STOP_BUTTON)
            wait_for(lambda: len(read_log(app / "breach.keys")) == 2, 30, "the second P")
        finally:
            self.stop_all()
            shutil.rmtree(app, ignore_errors=True)
        return figures


# --- report ---------------------------------------------------------------------------------------
def report(results, seconds):
    scale = 30 / seconds
    names = list(results)
    print(f"\nCPU seconds per 30 s (measured over {seconds:g} s), Kestrova.exe + wineserver:")
    print(f"  {'':28}" + "".join(f"{n:>38}" for n in names))
    for phase in ("idle", "recording", "holding"):
        cells = []
        for n in names:
            cpu = results[n][phase]
            k, w = cpu["Kestrova.exe"] * scale, cpu["wineserver"] * scale
            share = 100 * (k + w) / 30
            cells.append(f"{k:6.2f} + {w:5.2f} = {share:5.1f} % (load {cpu['load']:.1f})")
        print(f"  {phase:28}" + "".join(f"{c:>38}" for c in cells))

    print("\nThe recording of the ramp (simulator in front):")
    rows = {"samples": [], "passes a second": [], "time between samples, ms": [],
            "frames shown while recording": [], "frames present": [], "frames missed": [],
            "share of frames": [], "misses in a row (length: count)": [],
            "values read that were no frame": []}
    for n in names:
        samples = results[n]["samples"]
        times = [s[0] for s in samples]
        span_s = (times[-1] - times[0]) / 1000 if len(times) > 1 else 0
        steps = [b - a for a, b in zip(times, times[1:])]
        shown, present, missed, strays = frame_figures(samples, results[n]["frames"])
        runs = {}
        run = 0
        kept = set(present)
        for f in shown + [None]:
            if f is not None and f not in kept:
                run += 1
            elif run:
                runs[run] = runs.get(run, 0) + 1
                run = 0
        rows["samples"].append(f"{len(samples)} over {span_s:.1f} s")
        rows["passes a second"].append(f"{(len(samples) - 1) / span_s:.1f}" if span_s else "-")
        rows["time between samples, ms"].append(
            f"median {statistics.median(steps):g}, max {max(steps)}" if steps else "-")
        frame_s = (shown[-1] - shown[0]) / 1000 if len(shown) > 1 else 0
        rows["frames shown while recording"].append(
            f"{len(shown)} ({len(shown) / frame_s:.1f}/s)" if frame_s else str(len(shown)))
        rows["frames present"].append(str(len(present)))
        rows["frames missed"].append(str(len(missed)))
        rows["share of frames"].append(f"{100 * len(present) / len(shown):.2f} %" if shown else "-")
        longer = sum(v for k, v in runs.items() if k > 3)
        rows["misses in a row (length: count)"].append(
            ", ".join(f"{k}:{runs.get(k, 0)}" for k in (1, 2, 3)) + f", more:{longer}")
        rows["values read that were no frame"].append(str(len(strays)))
    print(f"  {'':34}" + "".join(f"{n:>40}" for n in names))
    for label, cells in rows.items():
        print(f"  {label:34}" + "".join(f"{c:>40}" for c in cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--program", action="append", default=[],
                        help="NAME=PATH of a Kestrova.exe to measure (repeatable)")
    args = parser.parse_args()
    programs = (dict(p.split("=", 1) for p in args.program)
                or {"Kestrova.exe": str(harness.KESTROVA_EXE)})
    session = harness.Session()
    results = {}
    try:
        session.start()
        bench = Bench(session, args.seconds)
        for name, exe in programs.items():
            print(f"measuring {name}: {exe}", flush=True)
            results[name] = bench.run(Path(exe))
    finally:
        session.close()
        shutil.rmtree(session.dir, ignore_errors=True)
    report(results, args.seconds)


if __name__ == "__main__":
    main()
