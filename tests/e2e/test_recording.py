"""Recording from the demo ride simulator through the real program, with real clicks: the REC
indicator, calibration lines in the list, automatic pause and next car, and closing during a
recording. Each case is checked by what the simulator logged, by what the screen shows and by the
ride Kestrova keeps."""

import shutil
import struct
import time
import unittest

import harness
from harness import (AUTO_BRAKES_BOX, AUTO_CHANGE_CAR_BOX, INDICATOR_BACKGROUND, INDICATOR_RED,
                     MAIN_TITLE, REC_AREA, SIM_TITLE, read_log, wait_for, write_profile)

# The simulator's car: red while it rides, amber while paused.
CAR_RED = (230, 40, 40)
CAR_PAUSED = (240, 160, 0)
# Where the indicators lie on the simulator's window: (x, y, width, height).
PAUSE_AREA = (30, 0, 61, 9)
CARS_AREA = (0, 20, 61, 9)
# The part of the simulator's ride view that Kestrova's window (from x 119) leaves visible.
VISIBLE_VIEW = (0, 100, 118, 380)
# The speed search of a calibration lists one line per column tried, from 199 down to where the
# speed is found (201 lines when it is found nowhere); a search that finds all four fields adds
# four summary lines.
SPEED_SEARCH_LINES = 201
LIST_BOUND = 20_000


class Recording(unittest.TestCase):
    startup_seconds = []

    def setUp(self):
        self.session = harness.SESSION
        self.log = self.session.dir / f"{self.id().rsplit('.', 1)[-1]}.keys"
        self.log.unlink(missing_ok=True)
        self.sim = None
        self.main = None
        self.sim_shown = None

    def tearDown(self):
        for process in (self.main, self.sim):
            if process is not None:
                self.session.stop_program(process)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE)
                 and not self.session.window_shown(SIM_TITLE), 30, "both windows to close")
        # A box ticked is written at once: the next test starts from the defaults again.
        harness.clear_settings(self.session)

    @classmethod
    def tearDownClass(cls):
        if cls.startup_seconds:
            times = ", ".join(f"{t:.2f}" for t in cls.startup_seconds)
            print(f"\nmeasured: Kestrova.exe start to window shown: {times} s")

    # --- steps ----------------------------------------------------------------------------------
    def start_programs(self, *sim_args):
        args = harness.moving_ride_args(["--log", self.log, *sim_args])
        self.sim = self.session.start_program(harness.RIDESIM_EXE, *args, name="ridesim")
        self.session.wait_window(SIM_TITLE)
        started = self.sim_shown = time.monotonic()
        self.main = self.session.start_window_program(harness.KESTROVA_EXE, title=MAIN_TITLE,
                                                      name="kestrova", interval=0.05)
        Recording.startup_seconds.append(time.monotonic() - started)

    def tick(self, box):
        self.session.click_in(MAIN_TITLE, box)

    def list_count(self):
        status, count = self.session.probe("list-count", MAIN_TITLE)
        self.assertEqual(status, 0, "Kestrova's list box answers")
        return int(count)

    def start_recording(self):
        harness.start_recording(self.session)

    def stop_recording(self):
        harness.stop_recording(self.session)

    def chars(self):
        return [c for _, c in read_log(self.log)]

    def screen(self, name):
        return self.session.sim_shot(name)

    def area(self, shot, rect):
        return self.session.pixels(shot, *rect)

    def red_count(self, shot, rect):
        return harness.red_count(self.session, shot, rect)

    def assert_indicator(self, shot, rect, what):
        pixels = self.area(shot, rect)
        self.assertGreater(pixels.count(INDICATOR_RED), 20, f"{what} is painted")
        self.assertIn(INDICATOR_BACKGROUND, pixels, f"{what} has its near-black background")

    def wait_screen(self, name, condition, what, timeout=20):
        return harness.wait_screen(self.session, name, condition, what, timeout)

    def wait_indicators_removed(self, name):
        return self.wait_screen(name, lambda shot: self.red_count(shot, REC_AREA) == 0,
                                "the repaint that removes the indicators after Stop")

    def assert_next_car_shown(self, name):
        shot = self.wait_screen(name, lambda shot: self.red_count(shot, CARS_AREA) > 20,
                                "CARS on the simulator", timeout=5)
        self.assert_indicator(shot, CARS_AREA, "CARS")
        self.assertGreater(self.area(shot, VISIBLE_VIEW).count(CAR_RED), 20,
                           "the next car starts from the station")

    # --- tests ----------------------------------------------------------------------------------
    def test_rec_is_painted_and_shifted_fields_are_calibrated_into_the_list(self):
        self.start_programs("--x", "-20")
        self.start_recording()
        shot = self.wait_screen("rec.png", lambda shot: self.red_count(shot, REC_AREA) > 20,
                                "REC on the simulator")
        self.assertEqual(set(self.area(shot, REC_AREA)) - {INDICATOR_RED, INDICATOR_BACKGROUND},
                         set(), "REC is red letters on its near-black background, nothing else")
        self.assertEqual(self.red_count(shot, PAUSE_AREA), 0, "no PAUSE without Auto Brakes")
        self.assertEqual(self.red_count(shot, CARS_AREA), 0, "no CARS without Auto ChangeCar")
        self.assertEqual(self.chars(), [], "and no characters sent to the simulator")

        # REC means all four fields read, at positions shifted by -20. The passes with Kestrova in
        # front each listed a failed speed search; the first pass on the simulator found the
        # speed at 171 - 20 = 151 (the 49 columns 199..151) and added the four summary lines, and
        # no pass calibrated after it. Those passes take a few milliseconds each, so on a slow
        # start they can fill the list to its bound, where the oldest lines go and the count
        # tells no more than that.
        count = self.list_count()
        self.assertLessEqual(count, LIST_BOUND, "the list keeps to its bound")
        if count < LIST_BOUND:
            self.assertEqual(count % SPEED_SEARCH_LINES, (199 - 151 + 1) + 4, f"{count} lines")
        harness.wait_recorded(self.session, 50, "a second of passes")
        self.assertEqual(self.list_count(), count, "no calibration while the fields read")

        self.stop_recording()
        self.wait_indicators_removed("after_stop.png")

    def test_limit_breach_pauses_the_ride_until_stop(self):
        # Eight seconds with a lateral of 1.9 G, equal to its limit and so inside it, then 2.0 G. (Not
        # later: the held car is looked for where the simulator shows it at that moment.)
        breach_at = 8000
        profile = write_profile(self.session.dir / "breach.csv",
                                [(0, 1.0, 1.9, 0.0, 30), (breach_at, 1.0, 1.9, 0.0, 30),
                                 (breach_at + 1, 1.0, 2.0, 0.0, 30), (60000, 1.0, 2.0, 0.0, 30)])
        kept_rides = harness.kept_rides_folder(self.session)
        shutil.rmtree(kept_rides, ignore_errors=True)
        self.start_programs("--profile", profile)
        self.tick(AUTO_BRAKES_BOX)
        self.start_recording()
        self.wait_screen("brakes_on.png", lambda shot: self.red_count(shot, PAUSE_AREA) > 20,
                         "PAUSE on the simulator")
        self.assertEqual(self.chars(), [], "a reading equal to the limit does not pause")
        wait_for(lambda: self.chars() == ["P"], 30, 'the "P" of the limit breach')
        (paused_at, _), = read_log(self.log)
        self.assertGreaterEqual(paused_at, breach_at, "not before the breach")
        self.assertLess(paused_at, breach_at + 1500, "the breach pauses at once")

        time.sleep(2)
        self.assertEqual(self.chars(), ["P"], "the ride is held while the recording waits")
        held = self.screen("held.png")
        self.assertGreater(self.area(held, VISIBLE_VIEW).count(CAR_PAUSED), 20,
                           "the simulator shows its car paused")
        self.assert_indicator(held, REC_AREA, "REC")
        self.assert_indicator(held, PAUSE_AREA, "PAUSE")

        self.stop_recording()
        wait_for(lambda: self.chars() == ["P", "P"], 15, 'the second "P" after Stop')
        resumed = self.wait_indicators_removed("resumed.png")
        self.assertEqual(self.area(resumed, VISIBLE_VIEW).count(CAR_PAUSED), 0)
        self.assertGreater(self.area(resumed, VISIBLE_VIEW).count(CAR_RED), 20,
                           "the simulator rides on")
        # The ride kept at Stop began within the limit: it recorded before the breach.
        kept, = wait_for(lambda: sorted(kept_rides.glob("*.ksv")) or None, 30, "the kept ride")
        data = kept.read_bytes()
        count, = struct.unpack_from("<i", data)
        laterals = [round(struct.unpack_from("<iffff", data, 4 + 20 * i)[2], 1)
                    for i in range(count)]
        self.assertEqual(laterals[0], 1.9, "recording before the breach")
        self.assertEqual(laterals[-1], 2.0, "the breaking sample")

    def test_change_car_at_once_when_standing_at_the_start(self):
        self.start_programs("--start-standing")
        standing = self.screen("standing.png")
        self.assertEqual(self.area(standing, VISIBLE_VIEW).count(CAR_RED), 0,
                         "the car stands at the end of the ride, behind Kestrova's window")
        self.tick(AUTO_CHANGE_CAR_BOX)
        self.start_recording()
        in_front = time.monotonic()
        wait_for(lambda: self.chars() == ["C"], 15, 'the "C" for a train standing at the start')
        self.assertLess(time.monotonic() - in_front, 3, "at once, on the first valid pass")
        self.assert_next_car_shown("next_car.png")
        harness.wait_recorded(self.session, 100, "two seconds of passes")
        self.assertEqual(self.chars(), ["C"], "one C: the next car moves again")
        self.stop_recording()
        self.wait_indicators_removed("after_stop_cars.png")

    def test_change_car_after_more_than_ten_seconds_standing(self):
        # Moving for fifteen seconds from the start (room for a slow start on a busy machine), then
        # standing.
        stops_at = 15000
        profile = write_profile(self.session.dir / "stops.csv",
                                [(0, 1.0, 0.0, 0.0, 20), (stops_at, 1.0, 0.0, 0.0, 20),
                                 (stops_at + 1, 1.0, 0.0, 0.0, 0), (60000, 1.0, 0.0, 0.0, 0)])
        self.start_programs("--profile", profile)
        self.tick(AUTO_CHANGE_CAR_BOX)
        self.start_recording()
        wait_for(lambda: self.chars() == ["C"], 50, 'the "C" after the standstill')
        # The simulator logs its own milliseconds, which run with the ride until the "C".
        (sent_at, _), = read_log(self.log)
        self.assertGreater(sent_at, stops_at + 10000 - 50, "not before ten seconds of standing")
        self.assertLess(sent_at, stops_at + 10000 + 1500, "soon after ten seconds of standing")
        self.assert_next_car_shown("next_car_later.png")
        harness.wait_recorded(self.session, 100, "two seconds of passes")
        self.assertEqual(self.chars(), ["C"], "the next car moves: no second C")
        self.stop_recording()

    def test_closing_during_a_recording_waits_for_stop(self):
        self.start_programs()
        self.start_recording()
        rec_shown = lambda shot: self.red_count(shot, REC_AREA) > 20  # noqa: E731
        self.wait_screen("closing.png", rec_shown, "REC on the simulator")
        self.session.probe("close", MAIN_TITLE)
        harness.wait_recorded(self.session, 75, "the recording to go on after the close request")
        self.assertIsNone(self.main.poll(), "Kestrova keeps recording after the close request")
        self.assertTrue(self.session.window_shown(MAIN_TITLE))
        self.wait_screen("closing.png", rec_shown, "REC painted on after the close request", 5)
        self.stop_recording()
        status = self.main.wait(timeout=30)
        self.assertEqual(status, 0, "Kestrova ends cleanly after Stop")
        self.main = None
        self.assertFalse(self.session.window_shown(MAIN_TITLE))


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
