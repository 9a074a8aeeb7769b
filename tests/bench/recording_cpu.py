#!/usr/bin/python3
"""What a recording costs the machine: Kestrova.exe recording the demo ride simulator under Wine,
on a private display and Wine prefix of its own, with real clicks. For each program given it prints
the CPU seconds of Kestrova.exe and of the wineserver per window of time (idle beside the
simulator, recording, holding the simulator after an automatic pause), beside what the wineserver
spends on the simulator alone (running, and paused) before Kestrova starts: the wineserver serves
every process of the prefix, so Kestrova's share is Kestrova.exe + wineserver minus that baseline.
It prints the passes a second and how many of the simulator's frames the recording holds on a ramp
profile, whose speed readout changes every millisecond and so at every frame, and which frames it
misses: how long the simulator showed each and how far apart the passes around it were. Then it
sweeps the simulator's frame rates (--fps, default 30, 50, 60 and 62.5 a second) with Kestrova
recording at its own pace, and prints for each rate the share of the frames recorded, the missed
frames by how long they were on the screen, and the samples that match no single frame (torn:
fields from two frames), each beside the machine's load average. Prints figures; asserts nothing.

  recording_cpu.py [--seconds S] [--phases idle,recording,holding] [--fps 30,50,60,62.5]
                   [--keep DIR] [--program NAME=PATH\\Kestrova.exe ...] [--live]

With --live each program is measured twice in the same run: as it starts, and with its live panel
open at its default size and the live stream sending to a receiver on 127.0.0.1, which counts the
datagrams of each recording and those that came out of order.

Without --program it measures the build's Kestrova.exe (KESTROVA_WINDOWS_BUILD, as the end-to-end
tests). Several programs are measured one after another in the same run, so that their figures
can be set side by side. --keep copies each program's recording, frame log and key logs to
DIR/NAME.
"""

import argparse
import bisect
import json
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402
from harness import (AUTO_BRAKES_BOX, MAIN_TITLE, SAVE_BUTTON, SIM_TITLE,  # noqa: E402
                     START_BUTTON, STOP_BUTTON, answer_file_dialog, read_log,
                     wait_for, write_profile)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
RIDE_SECONDS = 900
RIDE_KEYS = 199 * 1000  # the ramp's ride times repeat after 199 s (see ride_ms)
SAMPLE = struct.Struct("<iffff")
PHASES = ("idle", "recording", "holding")
# What the simulator alone costs, as the baseline of each phase: it runs beside an idle or a
# recording Kestrova, and stands paused while Kestrova holds it.
BASELINE_OF = {"idle": "simulator", "recording": "simulator", "holding": "simulator paused"}
KEPT_SUFFIXES = (".ksv", ".frames", ".keys")
SWEPT_RATES = (30, 50, 60, 62.5)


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
# The vertical and the acceleration G sweep -9.9 .. 9.9 and back, a tenth every 8 and every 6 ms:
# every frame shows other values in three fields, so that a sample made of two frames shows.
TRIANGLES_MS = {"vertical": 8, "acceleration": 6}


def triangle(ms, tenth_ms):
    """-9.9 .. 9.9 and back, a tenth every `tenth_ms`; returns G."""
    phase = ms % (2 * 198 * tenth_ms)
    tenths = phase / tenth_ms if phase <= 198 * tenth_ms else 2 * 198 - phase / tenth_ms
    return round(tenths / 10 - 9.9, 6)


def ramp_profile(path):
    """Speed climbing from 0 to 999 every second, a unit a millisecond, so that every frame shows
    another value; the lateral G names the second (-9.9 .. 9.9: 199 seconds apart). A sample's ride
    time is second * 1000 + speed. The vertical and the acceleration G move all the time (rows at
    their turns, the simulator draws straight lines between rows)."""
    times = set()
    for second in range(RIDE_SECONDS):
        times.update((second * 1000, second * 1000 + 999))
    for tenth_ms in TRIANGLES_MS.values():
        times.update(range(0, RIDE_SECONDS * 1000, 198 * tenth_ms))
    rows = []
    for ms in sorted(times):
        second, within = divmod(ms, 1000)
        rows.append((ms, triangle(ms, TRIANGLES_MS["vertical"]), (second % 199 - 99) / 10,
                     triangle(ms, TRIANGLES_MS["acceleration"]), within))
    return write_profile(path, rows)


def ride_ms(lateral, speed):
    return (int(round(lateral * 10)) + 99) * 1000 + int(round(speed))


def read_samples(path):
    data = path.read_bytes()
    count = struct.unpack_from("<i", data)[0]
    return [SAMPLE.unpack_from(data, 4 + SAMPLE.size * i) for i in range(count)]


def read_frames(path):
    """The frames the simulator showed, from its frame log: (ride time as a sample reads it, how
    long the frame stayed, in ride milliseconds, or None for the last one). Ride time advances
    with the clock, so the difference to the next frame is the time the frame was shown."""
    times = [f.ride_ms for f in read_frame_log(path)]
    durations = [b - a for a, b in zip(times, times[1:])] + [None]
    return [(t % RIDE_KEYS, d) for t, d in zip(times, durations)]


class Frame:
    """A frame of the frame log: its ride time, its key (the ride time as a sample reads it), when
    its painting began and when it had reached the display (ms since the ride started), and the
    values it showed as a sample reads them (vertical, lateral, acceleration in tenths, speed)."""
    __slots__ = ("ride_ms", "key", "painted", "finished", "values")

    def __init__(self, parts):
        self.ride_ms, speed = int(parts[0]), int(parts[1])
        self.key = self.ride_ms % RIDE_KEYS
        self.painted, self.finished = float(parts[2]), float(parts[3])
        self.values = (int(parts[4]), int(parts[5]), int(parts[6]), speed)


def read_frame_log(path):
    frames = []
    for line in path.read_text().splitlines():
        parts = line.split()
        if len(parts) == 7 and parts[0].isdigit():
            frames.append(Frame(parts))
    return frames


def sample_values(sample):
    """A sample's values as a frame of the log gives them."""
    return tuple(int(round(v * 10)) for v in sample[1:4]) + (int(round(sample[4])),)


def frame_figures(samples, frames):
    """The frames shown between the first and the last one recorded, those present in the
    recording, and the recorded values that were no frame (read while the strip was redrawn)."""
    recorded = {ride_ms(s[2], s[4]) for s in samples}
    keys = [f for f, _ in frames]
    shown = [f for f in keys if recorded and min(recorded) <= f <= max(recorded)]
    present = [f for f in shown if f in recorded]
    missed = [f for f in shown if f not in recorded]
    strays = recorded - set(keys)
    return shown, present, missed, strays


# --- what the missed frames are -------------------------------------------------------------------
def fit_alignment(samples, frames):
    """The offset from sample time to ride time, fitted to the data: the one at which the most
    samples read the frame the simulator showed at their time (a frame is shown from its ride time
    up to the next frame's). Returns (offset, share of the samples that agree)."""
    showing = {f: d for f, d in frames if d is not None}
    votes = {}  # +1 where a sample's consistent range of offsets begins, -1 past its end
    for s in samples:
        read = ride_ms(s[2], s[4])
        if read in showing:
            votes[read - s[0]] = votes.get(read - s[0], 0) + 1
            votes[read + showing[read] - s[0]] = votes.get(read + showing[read] - s[0], 0) - 1
    best, best_count, count = None, 0, 0
    for offset in sorted(votes):
        count += votes[offset]
        if count > best_count:
            best, best_count = offset, count
    return best, (best_count / len(samples) if samples else 0)


def alignment_spread(samples, frames, offset):
    """How far, in ms, the samples that disagree with the alignment lie outside the time their
    frame was shown: (earliest, latest); (0, 0) when all agree."""
    showing = {f: d for f, d in frames if d is not None}
    early, late = 0, 0
    for s in samples:
        read = ride_ms(s[2], s[4])
        if read in showing:
            at = s[0] + offset
            early = max(early, read - at)
            late = max(late, at - (read + showing[read] - 1))
    return early, late


def classify_misses(samples, frames, missed, offset):
    """For each missed frame: (how long it was shown, the gap between the passes before and after
    its start, how far into the frame each pass that came while it was shown came)."""
    duration = {f: d for f, d in frames}
    at_ride = [s[0] + offset for s in samples]
    misses = []
    for f in missed:
        after = bisect.bisect_left(at_ride, f)
        if after == 0 or after == len(samples) or duration[f] is None:
            continue
        gap = samples[after][0] - samples[after - 1][0]
        end = bisect.bisect_left(at_ride, f + duration[f])
        misses.append((duration[f], gap, [at - f for at in at_ride[after:end]]))
    return misses


def passes_per_frame(samples, frames, shown, offset):
    """How many frames had 0, 1, 2 or more passes while they were shown, by the aligned clocks."""
    at_ride = [s[0] + offset for s in samples]
    in_view = set(shown)
    counts = {"0": 0, "1": 0, "2+": 0}
    for f, d in frames:
        if f in in_view and d is not None:
            n = bisect.bisect_left(at_ride, f + d) - bisect.bisect_left(at_ride, f)
            counts["2+" if n >= 2 else str(n)] += 1
    return counts


def miss_bursts(missed, apart_ms=100):
    """The ride times at which runs of misses begin, a run ending where the next miss is more than
    `apart_ms` away."""
    return [f for i, f in enumerate(missed) if i == 0 or f - missed[i - 1] > apart_ms]


def bin_of(value, low, high):
    """`value` in one of the bins "<=low", low + 1 .. high - 1, ">=high"."""
    return f"<={low}" if value <= low else f">={high}" if value >= high else str(value)


def bins(low, high):
    return [f"<={low}"] + [str(v) for v in range(low + 1, high)] + [f">={high}"]


def count_bins(values, low, high):
    counts = dict.fromkeys(bins(low, high), 0)
    for v in values:
        counts[bin_of(v, low, high)] += 1
    return counts


# --- a frame rate of the simulator ---------------------------------------------------------------
def fit_screen_offset(samples, frames, matched):
    """The offset from a sample's time to the frame log's clock at which the most samples that read
    one frame read it while it could be on the screen: from its painting (a pass comes up to a
    millisecond after the tick it notes) to the end of the next frame's. Returns (offset, share)."""
    events = []
    for s, i in matched:
        end = frames[i + 1].finished if i + 1 < len(frames) else frames[i].finished + 1000
        events += [(frames[i].painted - 1 - s[0], 1), (end - s[0], -1)]
    best, best_count, count = 0.0, 0, 0
    for at, step in sorted(events, key=lambda e: (e[0], -e[1])):
        count += step
        if count > best_count:
            best, best_count = at, count
    return best, (best_count / len(matched) if matched else 0)


def frames_at(frames, at, starts):
    """The frames that may have been on the screen at log time `at`: the last one painted by then,
    the one before it (still there while that one was painted) and the one painted just after."""
    i = bisect.bisect_right(starts, at) - 1
    return [frames[j] for j in (i - 1, i, i + 1) if 0 <= j < len(frames)]


LENGTH_BINS = [15.0, 15.5, 16.0, 16.5, 17.0, 17.5, 18.0]  # ms: the lower edges of the bins


def length_bin(ms):
    if ms < LENGTH_BINS[0]:
        return f"<{LENGTH_BINS[0]:.1f}"
    if ms >= LENGTH_BINS[-1]:
        return f">={LENGTH_BINS[-1]:.1f}"
    return f"{max(b for b in LENGTH_BINS if b <= ms):.1f}"


def rate_figures(samples, frames):
    """What a recording holds of the frames shown at one rate: the frames shown while it ran, those
    recorded, the missed ones by how long they were on the screen (from reaching the display to the
    next frame reaching it), and the samples that match no single frame, split into torn ones (each
    field shown by one of the frames on the screen around the pass) and others."""
    by_key = {f.key: i for i, f in enumerate(frames)}
    matched, unmatched = [], []
    for s in samples:
        i = by_key.get(ride_ms(s[2], s[4]))
        if i is not None and frames[i].values == sample_values(s):
            matched.append((s, i))
        else:
            unmatched.append(s)
    figures = {"samples": len(samples), "matched": len(matched), "frames": frames}
    if not matched:
        return figures
    recorded = {i for _, i in matched}
    first, last = min(recorded), max(recorded)
    shown = range(first, last + 1)
    lengths = {i: frames[i + 1].finished - frames[i].finished for i in shown if i + 1 < len(frames)}
    offset, agree = fit_screen_offset(samples, frames, matched)
    starts = [f.painted for f in frames]
    torn, other = [], []
    every_value = {f.values for f in frames}
    for s in unmatched:
        around = frames_at(frames, s[0] + offset, starts)
        values = sample_values(s)
        fields = all(any(f.values[k] == values[k] for f in around) for k in range(4))
        (torn if fields and values not in every_value else other).append(s)
    times = [s[0] for s in samples]
    at = [t + offset for t in times]
    period = statistics.median(frames[i + 1].painted - frames[i].painted
                               for i in shown if i + 1 < len(frames))
    missed = [i for i in shown if i not in recorded]
    # A missed frame had no pass while it was surely on the screen (from reaching the display to
    # the next frame's painting), or a pass then read something else.
    between = sum(1 for i in missed if i + 1 < len(frames)
                  and bisect.bisect_left(at, frames[i].finished)
                  == bisect.bisect_right(at, frames[i + 1].painted))
    figures.update(
        missed_between_passes=between,
        shown=len(shown), recorded=len(recorded), lengths=lengths,
        missed=missed, torn=torn, other=other,
        never_shown=sum(1 for s in unmatched if sample_values(s) not in every_value),
        offset=offset, agree=agree,
        frame_rate=(len(shown) - 1) * 1000 / (frames[last].painted - frames[first].painted),
        pass_rate=(len(samples) - 1) * 1000 / (times[-1] - times[0]),
        late=sum(1 for i in shown if i + 1 < len(frames)
                 and frames[i + 1].painted - frames[i].painted > 1.5 * period))
    return figures


def report_rates(name, rates):
    """The sweep of one program: per rate, the share of the frames recorded, the missed frames by
    how long they were on the screen, the samples that match no single frame."""
    print(f"\nFrames recorded by {name} at each frame rate of the simulator (Kestrova at its own"
          " pace; timer: the simulator's own 16 ms window timer, without --fps); load: the load"
          " average over the minute before the recording ended.")
    print(f"  {'fps':>6}{'frames/s':>10}{'passes/s':>10}{'frames':>8}{'recorded':>10}"
          f"{'share':>10}{'late':>6}{'torn':>6}{'other':>7}{'load':>7}")
    for fps, r in rates.items():
        if "shown" not in r:
            print(f"  {fps:>6}  no sample read a frame of the log ({r['samples']} samples)")
            continue
        share = 100 * r["recorded"] / r["shown"]
        print(f"  {fps:>6}{r['frame_rate']:10.2f}{r['pass_rate']:10.2f}{r['shown']:8}"
              f"{r['recorded']:10}{share:9.2f} %{r['late']:6}{len(r['torn']):6}"
              f"{len(r['other']):7}{r['load']:7.1f}")
    print("  late: frames painted more than 1.5 frame periods after the one before; torn: samples whose fields"
          " were shown by two frames on the screen around the pass, together by none; other:"
          " samples matching no frame otherwise")
    bins = [f"<{LENGTH_BINS[0]:.1f}"] + [f"{b:.1f}" for b in LENGTH_BINS[:-1]] + \
        [f">={LENGTH_BINS[-1]:.1f}"]
    print("  missed frames / frames, by how long the frame was on the screen (ms, from reaching"
          " the display to the next one reaching it):")
    print(f"  {'fps':>6}" + "".join(f"{b:>13}" for b in bins))
    for fps, r in rates.items():
        if "shown" not in r:
            continue
        counts = {b: [0, 0] for b in bins}
        missed = set(r["missed"])
        for i, length in r["lengths"].items():
            counts[length_bin(length)][1] += 1
            if i in missed:
                counts[length_bin(length)][0] += 1
        print(f"  {fps:>6}" + "".join(f"{f'{m}/{n}':>13}" for m, n in counts.values()))
    for fps, r in rates.items():
        if "shown" not in r:
            continue
        print(f"  {fps} a second: sample time {r['offset']:+.1f} ms = the log's clock, fitted:"
              f" {100 * r['agree']:.1f} % of the samples that read one frame read it while it could"
              f" be on the screen; of {len(r['missed'])} missed frames {r['missed_between_passes']}"
              " fell between two passes; samples with values no frame showed:"
              f" {r['never_shown']}")
        for s in (r["torn"] + r["other"])[:10]:
            at = s[0] + r["offset"]
            around = [(f.ride_ms, round(f.painted, 2), round(f.finished, 2), f.values)
                      for f in frames_at(r["frames"], at, [f.painted for f in r["frames"]])]
            print(f"    sample at {s[0]} ms (log {at:.1f}): {sample_values(s)}; frames around it"
                  f" (ride ms, painted, finished, values): {around}")


# --- the live stream's receiver -------------------------------------------------------------------
class StreamReceiver:
    """Counts the datagrams that reach a UDP socket on 127.0.0.1, and those whose timestamp runs
    backwards, on a thread of its own; reset for each recording."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 22)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(0.1)
        self.port = self.sock.getsockname()[1]
        self.reset()
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def reset(self):
        self.received = 0
        self.out_of_order = 0
        self.last = None

    def run(self):
        while not self.stopping:
            try:
                stamp = json.loads(self.sock.recv(4096))["timestamp"]
            except socket.timeout:
                continue
            if self.last is not None and stamp <= self.last:
                self.out_of_order += 1
            self.last = stamp
            self.received += 1

    def figures(self, samples):
        time.sleep(0.5)  # the last datagrams on their way
        return {"received": self.received, "out_of_order": self.out_of_order,
                "stored": len(samples)}

    def close(self):
        self.stopping = True
        self.thread.join(timeout=5)
        self.sock.close()


LIVE_BUTTON = 179  # Kestrova's Live button, by its control id
LIVE_TITLE = "Kestrova Live"


# --- one program ----------------------------------------------------------------------------------
class Bench:
    def __init__(self, session, seconds, phases):
        self.session = session
        self.seconds = seconds
        self.phases = phases
        self.processes = []
        self.receiver = None  # a StreamReceiver while the live panel and stream are measured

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

    def pid_of(self, matches, what):
        return wait_for(lambda: find_pid(self.session, matches), 30, what)

    def start_simulator(self, profile, log, *args):
        """Starts the simulator alone; returns {"wineserver": pid}."""
        args = harness.moving_ride_args(["--profile", profile, "--log", log, *args])
        self.start(harness.RIDESIM_EXE, *args, name="ridesim")
        self.session.wait_window(SIM_TITLE)
        return {"wineserver": self.pid_of(lambda cmd, comm: comm.startswith("wineserver"),
                                          "the wineserver")}

    def start_kestrova(self, app, pids):
        target = f"127.0.0.1:{self.receiver.port}" if self.receiver else "127.0.0.1:9870"
        for name, value in (("LiveStream", "1" if self.receiver else "0"),
                            ("LiveStreamTarget", target)):
            harness.reg(self.session, "add", harness.SETTINGS_KEY, "/v", name, "/t", "REG_SZ",
                        "/d", value, "/f")
        self.start(app / "Kestrova.exe", name="kestrova")
        self.session.wait_window(MAIN_TITLE, timeout=90)
        if self.receiver:
            self.receiver.reset()
            self.session.click_in(MAIN_TITLE, LIVE_BUTTON)
            wait_for(lambda: self.session.probe("visible", LIVE_TITLE) == (0, "visible\n"), 30,
                     "the live panel")
        kestrova = self.pid_of(lambda cmd, comm: "kestrova.exe" in cmd.lower(), "Kestrova.exe")
        return {"Kestrova.exe": kestrova, **pids}

    def simulator_to_front(self):
        self.session.click_sim()
        wait_for(lambda: self.session.probe("foreground")[1].strip() == SIM_TITLE, 10,
                 "the simulator in the foreground")

    def press_pause_key(self, log):
        """Types "p" into the simulator (its pause key toggles); waits until its log has it."""
        logged = len(read_log(log))
        self.simulator_to_front()
        subprocess.run(["xdotool", "key", "p"], env=self.session.env, check=True)
        wait_for(lambda: len(read_log(log)) > logged, 10, "the simulator to take the pause key")

    def start_recording(self):
        self.session.click_in(MAIN_TITLE, START_BUTTON)
        time.sleep(1)
        self.simulator_to_front()

    def measure_simulator_alone(self, pids, log, frames_log):
        """The wineserver's CPU with only the simulator running, and with it paused, as needed by
        the phases measured."""
        figures = {}
        wanted = {BASELINE_OF[p] for p in self.phases}
        time.sleep(2)
        if "simulator" in wanted:
            figures["simulator"] = measure_cpu(pids, self.seconds)
        if "simulator paused" in wanted:
            self.press_pause_key(log)
            shown = frames_log.stat().st_size
            time.sleep(1)
            if frames_log.stat().st_size != shown:
                raise harness.E2EError("the simulator still draws frames after its pause key")
            figures["simulator paused"] = measure_cpu(pids, self.seconds)
            self.press_pause_key(log)  # running again, for the phases after this one
        return figures

    def measure_ramp(self, app, pids):
        """Idle beside the simulator, then recording the ramp, saved: the figures of both."""
        figures = {}
        pids = self.start_kestrova(app, pids)
        time.sleep(2)
        if "idle" in self.phases:
            figures["idle"] = measure_cpu(pids, self.seconds)
        if "recording" in self.phases:
            self.start_recording()
            time.sleep(1)
            started = time.monotonic()
            figures["recording"] = measure_cpu(pids, self.seconds)
            self.session.click_in(MAIN_TITLE, STOP_BUTTON)
            figures["recorded_s"] = time.monotonic() - started + 1
            time.sleep(1)
            self.session.click_in(MAIN_TITLE, SAVE_BUTTON)
            answer_file_dialog(self.session, "Save ZIveva File", "ramp")
            saved = app / "ramp.ksv"
            wait_for(lambda: saved.exists() and saved.stat().st_size == 20_000_024, 60, "the save")
            figures["samples"] = read_samples(saved)
            if self.receiver:
                figures["stream"] = self.receiver.figures(figures["samples"])
            figures["frames"] = read_frames(app / "ramp.frames")
            figures["timer"] = rate_figures(figures["samples"], read_frame_log(app / "ramp.frames"))
            figures["timer"]["load"] = figures["recording"]["load"]
        return figures

    def measure_rates(self, app, rates):
        """The ramp at each frame rate: the simulator alone at that rate, Kestrova recording it for
        the measuring window, the recording saved; its samples, the frame log and the load."""
        figures = {}
        for fps in rates:
            name = f"ramp{fps:g}".replace(".", "_")
            self.start(harness.RIDESIM_EXE, "--start-moving", "--profile",
                       ramp_profile(app / "ramp.csv"), "--fps", f"{fps:g}", "--frames",
                       app / f"{name}.frames", name="ridesim")
            self.session.wait_window(SIM_TITLE)
            self.start_kestrova(app, {})
            time.sleep(2)
            self.start_recording()
            time.sleep(self.seconds + 1)
            load = os.getloadavg()[0]
            self.session.click_in(MAIN_TITLE, STOP_BUTTON)
            time.sleep(1)
            self.session.click_in(MAIN_TITLE, SAVE_BUTTON)
            answer_file_dialog(self.session, "Save ZIveva File", name)
            saved = app / f"{name}.ksv"
            wait_for(lambda: saved.exists() and saved.stat().st_size == 20_000_024, 60, "the save")
            label = f"{fps:g}"
            samples = read_samples(saved)
            figures[label] = rate_figures(samples, read_frame_log(app / f"{name}.frames"))
            figures[label]["load"] = load
            if self.receiver:
                figures[label]["stream"] = self.receiver.figures(samples)
            self.stop_all()
        return figures

    def measure_holding(self, app):
        """A lateral beyond its limit pauses the simulator on the first valid pass; Kestrova then
        holds it until Stop."""
        breach = write_profile(app / "breach.csv", [(0, 1.0, 2.5, 0.0, 30),
                                                    (RIDE_SECONDS * 1000, 1.0, 2.5, 0.0, 30)])
        pids = self.start_kestrova(app, self.start_simulator(breach, app / "breach.keys"))
        self.session.click_in(MAIN_TITLE, AUTO_BRAKES_BOX)
        self.start_recording()
        wait_for(lambda: [c for _, c in read_log(app / "breach.keys")] == ["P"], 30, "the pause")
        time.sleep(1)
        figures = {"holding": measure_cpu(pids, self.seconds)}
        self.session.click_in(MAIN_TITLE, STOP_BUTTON)
        wait_for(lambda: len(read_log(app / "breach.keys")) == 2, 30, "the second P")
        return figures

    def run(self, exe, keep=None, rates=()):
        """Every figure of one program; with `keep`, its recording and logs are copied there."""
        app = self.session.dir / f"app-{int(time.monotonic() * 1000)}"
        app.mkdir()
        shutil.copy(exe, app / "Kestrova.exe")
        figures = {}
        try:
            if self.phases:
                # The simulator alone first, then Kestrova beside the same simulator.
                pids = self.start_simulator(ramp_profile(app / "ramp.csv"), app / "ramp.keys",
                                            "--frames", app / "ramp.frames")
                figures.update(self.measure_simulator_alone(pids, app / "ramp.keys",
                                                            app / "ramp.frames"))
                if {"idle", "recording"} & set(self.phases):
                    figures.update(self.measure_ramp(app, pids))
                self.stop_all()
            if "holding" in self.phases:
                figures.update(self.measure_holding(app))
            if rates:
                figures["rates"] = self.measure_rates(app, rates)
        finally:
            self.stop_all()
            if keep is not None:
                keep_files(app, keep)
            shutil.rmtree(app, ignore_errors=True)
        return figures


def keep_files(app, dest):
    dest.mkdir(parents=True, exist_ok=True)
    for path in app.iterdir():
        if path.suffix in KEPT_SUFFIXES:
            shutil.copy(path, dest / path.name)


# --- report ---------------------------------------------------------------------------------------
def report_cpu(results, seconds, phases):
    """Per program and window: Kestrova.exe and the wineserver, the wineserver's cost of the
    simulator alone, and what Kestrova adds to it (Kestrova.exe + wineserver - that cost)."""
    scale = 30 / seconds
    print(f"\nCPU seconds per 30 s (measured over {seconds:g} s each). Kestrova adds: Kestrova.exe"
          " + wineserver - the wineserver's cost of the simulator alone (running, or paused for"
          " holding):")
    print(f"  {'program':12}{'while':18}{'Kestrova.exe':>13}{'wineserver':>12}{'sim. alone':>12}"
          f"{'Kestrova adds':>15}{'of a core':>11}{'load':>7}")
    for name, figures in results.items():
        for phase in [b for b in ("simulator", "simulator paused") if b in figures] + phases:
            cpu = figures[phase]
            wine = cpu["wineserver"] * scale
            if phase in PHASES:
                own = cpu["Kestrova.exe"] * scale
                alone = figures[BASELINE_OF[phase]]["wineserver"] * scale
                adds = own + wine - alone
                cells = f"{own:13.2f}{wine:12.2f}{alone:12.2f}{adds:15.2f}{100 * adds / 30:9.1f} %"
            else:
                cells = f"{'-':>13}{wine:12.2f}{'':12}{'':15}{'':11}"
            print(f"  {name:12}{phase:18}{cells}{cpu['load']:7.1f}")


def report_recording(results):
    """The recording of the ramp, program beside program."""
    names = [n for n in results if "samples" in results[n]]
    if not names:
        return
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
            f"{len(shown)} ({(len(shown) - 1) / frame_s:.1f}/s)" if frame_s else str(len(shown)))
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


FRAME_BINS, GAP_BINS = (14, 17), (15, 18)  # ms: <=14, 15, 16, >=17 and <=15, 16, 17, >=18


def report_misses(name, samples, frames):
    """Which frames one program missed, and why, as far as the frame log and the sample times
    tell."""
    shown, _, missed, _ = frame_figures(samples, frames)
    offset, agree = fit_alignment(samples, frames)
    if offset is None:
        print(f"\n{name}: no sample read a frame of the frame log")
        return
    early, late = alignment_spread(samples, frames, offset)
    print(f"\nMissed frames of {name}: {len(missed)} of {len(shown)}. Ride time = sample time"
          f" {offset:+d} ms, fitted: {100 * agree:.1f} % of the samples read the frame then shown,"
          f" the others a frame up to {early} ms before it was shown or {late} ms after it was"
          " gone.")
    misses = classify_misses(samples, frames, missed, offset)
    print_miss_bins(samples, frames, shown, misses)
    print_miss_timing(samples, frames, shown, missed, misses, offset)


def print_miss_bins(samples, frames, shown, misses):
    """Misses by how long the simulator showed the frame and by the gap between the passes around
    it, beside the same counts for all frames and all passes; then the two crossed."""
    in_view = set(shown)
    durations = [d for f, d in frames if f in in_view and d is not None]
    times = [s[0] for s in samples]
    all_frames = count_bins(durations, *FRAME_BINS)
    missed_frames = count_bins([d for d, _, _ in misses], *FRAME_BINS)
    all_gaps = count_bins([b - a for a, b in zip(times, times[1:])], *GAP_BINS)
    missed_gaps = count_bins([g for _, g, _ in misses], *GAP_BINS)
    print(f"  {'frame shown, ms':>16}{'frames':>8}{'missed':>8}{'share':>8}"
          f"  | {'pass gap, ms':>13}{'gaps':>8}{'around a miss':>15}")
    for fb, gb in zip(all_frames, all_gaps):
        share = f"{100 * missed_frames[fb] / all_frames[fb]:.1f} %" if all_frames[fb] else "-"
        print(f"  {fb:>16}{all_frames[fb]:8}{missed_frames[fb]:8}{share:>8}"
              f"  | {gb:>13}{all_gaps[gb]:8}{missed_gaps[gb]:15}")
    print("  misses by frame shown (rows) and pass gap around it (columns), ms:")
    print(f"  {'':16}" + "".join(f"{gb:>7}" for gb in all_gaps))
    for fb in all_frames:
        row = [sum(1 for d, g, _ in misses
                   if bin_of(d, *FRAME_BINS) == fb and bin_of(g, *GAP_BINS) == gb)
               for gb in all_gaps]
        print(f"  {fb:>16}" + "".join(f"{c:7}" for c in row))


def print_miss_timing(samples, frames, shown, missed, misses, offset):
    """The passes each frame had, when misses come, and the passes that came during a missed
    frame."""
    per_frame = passes_per_frame(samples, frames, shown, offset)
    print("  frames by the passes that came while they were shown: "
          + ", ".join(f"{n}: {c}" for n, c in per_frame.items()))
    bursts = miss_bursts(missed)
    if len(bursts) > 1:
        between = statistics.median(b - a for a, b in zip(bursts, bursts[1:]))
        rates = ((len(samples) - 1) * 1000 / (samples[-1][0] - samples[0][0]),
                 (len(shown) - 1) * 1000 / (shown[-1] - shown[0]))
        # Passes a little more frequent than frames slide across them, and reach a frame's edge
        # once a beat period.
        beat = (f"{1000 / (rates[0] - rates[1]):.0f} ms" if rates[1] < rates[0] < 2 * rates[1]
                else "none, not one pass a frame")
        print(f"  misses come in {len(bursts)} bursts (misses less than 100 ms apart), median"
              f" {between:g} ms from one burst to the next; the beat of {rates[0]:.1f} passes and"
              f" {rates[1]:.1f} frames a second: {beat}")
    # A pass at the very moment of a change reads either frame (the alignment's spread); passes
    # all through a frame that read another mean the frame never reached the screen for them.
    none = sum(1 for _, _, within in misses if not within)
    few = [w for _, _, w in misses if 1 <= len(w) <= 2]
    many = sum(1 for _, _, within in misses if len(within) > 2)
    deepest = max((min(i, d - i) for d, _, w in misses if 1 <= len(w) <= 2 for i in w), default=0)
    print(f"  misses by the passes that came while the frame was shown: none {none}; 1 or 2"
          f" {len(few)} (at most {deepest} ms from its start or end); 3 or more {many} (the frame"
          " did not reach the screen while they looked)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--program", action="append", default=[],
                        help="NAME=PATH of a Kestrova.exe to measure (repeatable)")
    parser.add_argument("--phases", default=",".join(PHASES),
                        help="comma list of the windows to measure: " + ", ".join(PHASES))
    parser.add_argument("--fps", default=",".join(f"{r:g}" for r in SWEPT_RATES),
                        help="comma list of the simulator's frame rates to sweep (none: 0)")
    parser.add_argument("--live", action="store_true",
                        help="measure each program again with its live panel open and the stream on")
    parser.add_argument("--keep", type=Path,
                        help="copy each program's recording, frame log and key logs to KEEP/NAME")
    args = parser.parse_args()
    phases = [p for p in PHASES if p in args.phases.split(",")]
    unknown = set(args.phases.split(",")) - set(PHASES) - {""}
    if unknown:
        parser.error(f"--phases takes a comma list of {', '.join(PHASES)}")
    try:
        rates = [float(r) for r in args.fps.split(",") if float(r) > 0]
    except ValueError:
        parser.error("--fps takes a comma list of frame rates")
    programs = (dict(p.split("=", 1) for p in args.program)
                or {"Kestrova.exe": str(harness.KESTROVA_EXE)})
    session = harness.Session()
    results = {}
    try:
        session.start()
        bench = Bench(session, args.seconds, phases)
        for name, exe in programs.items():
            for live in ([False, True] if args.live else [False]):
                label = f"{name} +live" if live else name
                print(f"measuring {label}: {exe}", flush=True)
                keep = args.keep / label if args.keep else None
                bench.receiver = StreamReceiver() if live else None
                try:
                    results[label] = bench.run(Path(exe), keep, rates)
                finally:
                    if bench.receiver:
                        bench.receiver.close()
                    bench.receiver = None
    finally:
        session.close()
        shutil.rmtree(session.dir, ignore_errors=True)
    if phases:
        report_cpu(results, args.seconds, phases)
    report_recording(results)
    for name, figures in results.items():
        if "samples" in figures:
            report_misses(name, figures["samples"], figures["frames"])
    for name, figures in results.items():
        rates = {"timer": figures["timer"]} if "timer" in figures else {}
        rates.update(figures.get("rates", {}))
        if rates:
            report_rates(name, rates)
    report_stream(results)


def report_stream(results):
    """What reached the live stream's receiver of each recording made with it on."""
    lines = []
    for name, figures in results.items():
        streams = {"ramp": figures["stream"]} if "stream" in figures else {}
        streams.update({f"{rate} fps": f["stream"] for rate, f in figures.get("rates", {}).items()
                        if "stream" in f})
        for what, s in streams.items():
            share = 100.0 * s["received"] / s["stored"] if s["stored"] else 0.0
            lines.append(f"  {name}, {what}: {s['stored']} samples stored, {s['received']} "
                         f"datagrams received ({share:.2f} %), {s['out_of_order']} out of order")
    if lines:
        print("\nthe live stream on the loopback:")
        print("\n".join(lines))


if __name__ == "__main__":
    main()
