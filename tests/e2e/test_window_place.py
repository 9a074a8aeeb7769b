"""Where the two windows open: on a 1920 x 1080 screen the simulator opens beside Kestrova's
window and neither covers the other; on 1600 x 900 they overlap, but Kestrova leaves the
simulator's statistics strip in sight and the simulator every one of Kestrova's buttons, and a
recording made there reads the strip at every pass."""

import shutil
import struct
import sys
import tempfile
import unittest
from pathlib import Path

import harness
from harness import MAIN_TITLE, SIM_SIZE, SIM_TITLE, Control, kept_rides_folder, wait_for

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "bench"))
import recording_cpu  # noqa: E402  (the ramp profile and its frame log)

SAMPLE = struct.Struct("<iffff")
PASS_MS = 1000 / 64
STRIP_HEIGHT = 10
# Kestrova's push buttons and colour buttons, by control id: Start, Stop, Save, Load, Help, Show,
# Cut Start, Cut End, the nine colour buttons, Report.
BUTTONS = (Control.START, Control.STOP, Control.SAVE, Control.LOAD, 112, Control.SHOW, 114, 115,
           137, 138, 139, 140, 141, 142, 143, 159, 161, harness.REPORT_BUTTON)


def overlap(a, b):
    """Whether two (x, y, width, height) rectangles share a pixel."""
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3]
            and b[1] < a[1] + a[3])


class WindowPlace(unittest.TestCase):
    def open_both(self, session, *ridesim_args):
        sim, main = harness.open_both(session, ridesim_args, name="place")
        self.addCleanup(harness.stop_programs, session, main, sim)
        sim_rect = (*session.sim_origin(), *SIM_SIZE)
        self.assertEqual(session.window_rect(SIM_TITLE), sim_rect, "the simulator is 640 x 480")
        return sim_rect, session.window_rect(MAIN_TITLE)

    def test_on_1920_x_1080_neither_window_covers_the_other(self):
        session = harness.SESSION
        self.assertEqual(session.screen, "1920x1080")
        sim_rect, main_rect = self.open_both(session, "--start-standing")
        session.screenshot("place_1920.png", "1920x1080+0+0")
        self.assertEqual(main_rect[:2], (119, 33), "Kestrova keeps its place")
        self.assertEqual(sim_rect[1], 0, "the simulator in the screen's top rows")
        self.assertFalse(overlap(sim_rect, main_rect), f"simulator {sim_rect}, Kestrova {main_rect}")

    def test_on_1600_x_900_the_strip_and_the_buttons_stay_in_sight_and_every_pass_reads(self):
        place = Path(tempfile.mkdtemp(prefix="kestrova-place-1600-"))
        self.addCleanup(shutil.rmtree, place, ignore_errors=True)
        session = harness.Session(run_dir=place / "session", screen="1600x900",
                                  prefix=place / "prefix")
        self.addCleanup(session.close)
        session.start()
        frames = session.dir / "place.frames"
        profile = recording_cpu.ramp_profile(session.dir / "ramp.csv")
        sim_rect, main_rect = self.open_both(session, "--profile", profile, "--fps", "60",
                                             "--frames", frames)
        strip = (*sim_rect[:2], SIM_SIZE[0], STRIP_HEIGHT)
        self.assertFalse(overlap(strip, main_rect), f"strip {strip}, Kestrova {main_rect}")
        for button in BUTTONS:
            rect = session.control_rect(MAIN_TITLE, button)
            self.assertFalse(overlap(sim_rect, rect), f"button {button} at {rect}")

        # A recording with the simulator in front, where it covers a part of Kestrova's window.
        harness.start_recording(session)
        harness.wait_rec_shown(session, "place_1600_rec.png")
        session.screenshot("place_1600.png", "1600x900+0+0")
        harness.wait_recorded(session, 5 * 64, "about 5 s of passes")
        harness.stop_recording(session)
        folder = kept_rides_folder(session)
        kept = wait_for(lambda: list(folder.glob("*.ksv")), 30, "the ride kept")
        data = kept[0].read_bytes()
        count = struct.unpack_from("<i", data)[0]
        samples = [SAMPLE.unpack_from(data, 4 + SAMPLE.size * k) for k in range(count)]
        shown = {f.ride_ms for f in recording_cpu.read_frame_log(frames)}
        self.assertGreater(count, 4 * 64, "about 5 s of passes")
        ride_times = [recording_cpu.ride_ms(s[2], s[4]) for s in samples]
        self.assertEqual([t for t in ride_times if t not in shown], [], "every sample a frame shown")
        span_passes = (samples[-1][0] - samples[0][0]) / PASS_MS + 1
        print(f"\nmeasured: 1600 x 900, simulator in front: {count} samples over "
              f"{span_passes:.0f} passes' time")
        self.assertGreaterEqual(count, 0.95 * span_passes, "a sample at (nearly) every pass")


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
