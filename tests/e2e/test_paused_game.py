"""A game paused by the rider is no ride: one short ride recorded through the real program with
and without a 20 s pause, made by pressing "P" on the simulator (as a rider does, not through
Kestrova) in the middle of a stretch beyond the lateral limit, with "Optimize Data" ticked and
not. From departure to arrival the paused recording's report (kestrova-cli report) gives the
unpaused one's duration, distance, airtime and time beyond the limit, within 1 %; the pause is a
hold; and the train standing in the station after the ride is stored as before."""

import json
import shutil
import struct
import subprocess
import time
import unittest

import harness
from harness import MAIN_TITLE, SIM_TITLE, read_log, wait_for, write_profile

OPTIMIZE_DATA = 118  # the "Optimize Data" box's control id
PAUSE_MS = 20_000
# The ride, in ride milliseconds: off at once, airtime from about 1.9 to 6.1 s, beyond the
# lateral limit (1.9 G) from about 6.4 to 12.5 s, back in the station at 16 s, where it ends
# standing (the last point). Departure and arrival change the G readings, so that "Optimize Data"
# keeps both. Beyond the limit the acceleration swings by a tenth about every frame, as a game's
# readings jitter: the strip changes with every frame, so that the frame the game froze on and the
# first one after the pause show on the strip. The stretches are seconds long: each of their ends
# may fall a frame earlier or later from one recording to the next, which must stay within 1 %.
SWING_MS = 160
BEYOND_FROM, BEYOND_UNTIL = 6500, 12500
RIDE = [
    (0, 1.0, 0.0, 0.4, 5),
    (1500, 1.2, 0.0, 0.4, 40),
    (2000, -0.3, 0.0, 0.0, 45),
    (6000, -0.3, 0.3, 0.0, 45),
    *[(t, 1.5, 2.2, 0.4 if (t - BEYOND_FROM) // SWING_MS % 2 else -0.4,
       50 - (t - BEYOND_FROM) / 600)
      for t in range(BEYOND_FROM, BEYOND_UNTIL + 1, SWING_MS)],
    (13000, 1.0, 0.5, -0.4, 30),
    (15500, 1.0, 0.0, -0.4, 5),
    (15999, 1.0, 0.0, -0.4, 0),
    (16000, 1.0, 0.0, 0.0, 0),
]
PAUSE_AT_RIDE_MS = 9500
STANDING_AFTER_MS = 2500  # how long the train is recorded standing in the station
RECORD = struct.Struct("<iffff")
FULL_FILE_BYTES = 20_000_024


def read_samples(path):
    data = path.read_bytes()
    count, = struct.unpack_from("<i", data)
    return [RECORD.unpack_from(data, 4 + RECORD.size * i) for i in range(count)]


def departure_to_arrival(samples):
    """The samples from the first one moving to the first one standing again after it."""
    first = next(i for i, s in enumerate(samples) if s[4] > 0)
    last = next(i for i in range(first, len(samples)) if samples[i][4] == 0)
    return samples[first:last + 1]


def write_recording(path, samples):
    data = bytearray(struct.pack("<i", len(samples)))
    for s in samples + samples[-1:]:  # the pending slot repeats the last sample
        data += RECORD.pack(*s)
    path.write_bytes(bytes(data) + bytes(FULL_FILE_BYTES - len(data)))
    return path


class PausedGame(unittest.TestCase):
    figures = []

    def setUp(self):
        self.session = harness.SESSION
        self.processes = []
        self.profile = write_profile(self.session.dir / "paused_game.csv", RIDE)
        self.kept = harness.kept_rides_folder(self.session)

    def tearDown(self):
        harness.stop_programs(self.session, *self.processes)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE)
                 and not self.session.window_shown(SIM_TITLE), 30, "both windows to close")

    @classmethod
    def tearDownClass(cls):
        for line in cls.figures:
            print(f"\nmeasured: {line}", end="")
        if cls.figures:
            print()

    def frames(self, path):
        """The frame log as (ride ms, speed) pairs."""
        if not path.exists():
            return []
        rows = []
        for line in path.read_text().splitlines():
            parts = line.split()
            if len(parts) == 7:
                rows.append((int(parts[0]), int(parts[1])))
        return rows

    def record(self, name, paused, optimize):
        """Records the ride once and returns the samples of the ride Kestrova kept at Stop."""
        shutil.rmtree(self.kept, ignore_errors=True)
        keys = self.session.dir / f"{name}.keys"
        frame_log = self.session.dir / f"{name}.frames"
        keys.unlink(missing_ok=True)
        frame_log.unlink(missing_ok=True)
        sim, main = harness.open_both(
            self.session, ["--profile", self.profile, "--log", keys, "--frames", frame_log],
            name=name, wait_for_click=True)
        self.processes += [main, sim]
        try:
            return self.ride(keys, frame_log, paused, optimize)
        finally:
            harness.stop_programs(self.session, main, sim)
            self.processes.clear()
            wait_for(lambda: not self.session.window_shown(MAIN_TITLE)
                     and not self.session.window_shown(SIM_TITLE), 30, "both windows to close")

    def optimize_data(self):
        return self.session.probe("button", MAIN_TITLE, "Optimize Data")[1].split()[-1] == "checked"

    def ride(self, keys, frame_log, paused, optimize):
        if self.optimize_data() != optimize:  # the setting is kept from the run before
            self.session.click_control(MAIN_TITLE, OPTIMIZE_DATA)
            wait_for(lambda: self.optimize_data() == optimize, 10, '"Optimize Data" set')
        harness.start_recording(self.session)  # the click on the simulator sends the car off
        ride_ms = lambda: max((t for t, _ in self.frames(frame_log)), default=0)  # noqa: E731
        if paused:
            wait_for(lambda: ride_ms() >= PAUSE_AT_RIDE_MS, 30, "the car beyond the limit")
            self.session.keys("p")
            wait_for(lambda: [c for _, c in read_log(keys)] == ["p"], 10, 'the rider\'s "P"')
            time.sleep(PAUSE_MS / 1000)  # the rider's pause
            self.session.keys("p")
            wait_for(lambda: [c for _, c in read_log(keys)] == ["p", "p"], 10, "the game going on")
        def arrived():
            frames = self.frames(frame_log)
            return len(frames) > 1 and frames[-1][1] == 0 and any(v > 0 for _, v in frames)
        wait_for(arrived, 60, "the car back in the station")
        time.sleep(STANDING_AFTER_MS / 1000)  # the train stands in the station a while
        harness.stop_recording(self.session)
        kept, = wait_for(lambda: sorted(self.kept.glob("*.ksv")) or None, 30, "the kept ride")
        return read_samples(kept)

    def report(self, name, samples):
        ride = write_recording(self.session.dir / f"{name}.ksv", departure_to_arrival(samples))
        done = subprocess.run([str(harness.CLI), "report", str(ride), "--json"],
                              capture_output=True, text=True, check=True)
        ride_json, = json.loads(done.stdout)
        lateral_max, = [limit for limit in ride_json["limits"]
                        if limit["channel"] == "lateral" and limit["bound"] == "max"]
        return {
            "duration": ride_json["duration_s"],
            "distance": ride_json["distance"]["value"],
            "airtime": ride_json["airtime"]["total_s"],
            "beyond the lateral limit": lateral_max["total_s"],
        }, ride_json["holds"]

    def assert_standing_train_stored(self, samples, what):
        arrival = departure_to_arrival(samples)[-1]
        standing = [s for s in samples if s[0] >= arrival[0]]
        self.assertTrue(all(s[4] == 0 for s in standing), what)
        span = standing[-1][0] - standing[0][0]
        self.assertGreater(span, STANDING_AFTER_MS - 1000, f"{what}: the standing train is stored")
        longest_gap = max(b[0] - a[0] for a, b in zip(standing, standing[1:]))
        self.assertLess(longest_gap, 100, f"{what}: every pass of the standing train is stored")

    def test_a_paused_game_is_left_out_of_the_ride(self):
        for optimize in (False, True):
            with self.subTest(optimize=optimize):
                tag = "optimized" if optimize else "plain"
                ridden = self.record(f"ridden_{tag}", paused=False, optimize=optimize)
                paused = self.record(f"paused_{tag}", paused=True, optimize=optimize)
                if not optimize:
                    # Not compacted, the train standing in the station is a sample every pass,
                    # its picture standing still or not.
                    self.assert_standing_train_stored(ridden, "ridden")
                    self.assert_standing_train_stored(paused, "paused")
                figures, holds = self.report(f"ridden_{tag}", ridden)
                paused_figures, paused_holds = self.report(f"paused_{tag}", paused)
                self.assertEqual(holds["count"], 0, "the ride without a pause has no hold")
                self.assertEqual(paused_holds["count"], 1, "the pause is one hold")
                self.assertGreater(paused_holds["total_s"], PAUSE_MS / 1000 - 1.5)
                self.assertLess(paused_holds["total_s"], PAUSE_MS / 1000 + 1.5)
                for figure, value in figures.items():
                    self.assertGreater(value, 0, f"{figure} of the ride")
                    self.assertAlmostEqual(paused_figures[figure], value, delta=0.01 * value,
                                           msg=f"{figure}, Optimize Data {optimize}")
                PausedGame.figures.append(
                    f"Optimize Data {'ticked' if optimize else 'not ticked'}: ridden "
                    + ", ".join(f"{k} {v:.3f}" for k, v in figures.items()) + "; paused "
                    + ", ".join(f"{k} {v:.3f}" for k, v in paused_figures.items())
                    + f"; hold {paused_holds['total_s']:.3f} s")


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
