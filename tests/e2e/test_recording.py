"""Recording from the demo ride simulator through the real program, with real clicks: the REC
indicator, calibration lines in the list, automatic pause and next car, and closing during a
recording."""

import time
import unittest

import harness
from harness import (AUTO_BRAKES_BOX, AUTO_CHANGE_CAR_BOX, MAIN_TITLE, SIM_TITLE, SIM_VISIBLE_POINT,
                     START_BUTTON, STOP_BUTTON, read_log, wait_for, write_profile)

REC_RED = (255, 0, 0)
REC_BACKGROUND = (8, 11, 16)


class Recording(unittest.TestCase):
    startup_seconds = []

    def setUp(self):
        self.session = harness.SESSION
        self.log = self.session.dir / f"{self.id().rsplit('.', 1)[-1]}.keys"
        self.log.unlink(missing_ok=True)
        self.sim = None
        self.main = None

    def tearDown(self):
        for process in (self.main, self.sim):
            if process is not None:
                self.session.stop_program(process)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE)
                 and not self.session.window_shown(SIM_TITLE), 30, "both windows to close")

    @classmethod
    def tearDownClass(cls):
        if cls.startup_seconds:
            times = ", ".join(f"{t:.1f}" for t in cls.startup_seconds)
            print(f"\nmeasured: Kestrova.exe start to window shown: {times} s")

    # --- steps ----------------------------------------------------------------------------------
    def start_programs(self, *sim_args):
        self.sim = self.session.start_program(harness.RIDESIM_EXE, "--log", self.log, *sim_args,
                                              name="ridesim")
        self.session.wait_window(SIM_TITLE)
        started = time.monotonic()
        self.main = self.session.start_program(harness.KESTROVA_EXE, name="kestrova")
        self.session.wait_window(MAIN_TITLE, timeout=90)
        Recording.startup_seconds.append(time.monotonic() - started)

    def tick(self, box):
        self.session.click_in(MAIN_TITLE, box)

    def start_recording(self):
        self.session.click_in(MAIN_TITLE, START_BUTTON)
        time.sleep(0.5)
        self.session.click(*SIM_VISIBLE_POINT)  # the simulator becomes the foreground window
        wait_for(lambda: self.session.probe("foreground")[1].strip() == SIM_TITLE, 10,
                 "the simulator in the foreground")

    def stop_recording(self):
        self.session.click_in(MAIN_TITLE, STOP_BUTTON)

    def chars(self):
        return [c for _, c in read_log(self.log)]

    def rec_pixels(self, name):
        shot = self.session.screenshot(name, "640x480+0+0")
        return self.session.pixels(shot, 0, 0, 19, 9)

    # --- tests ----------------------------------------------------------------------------------
    def test_rec_is_painted_and_shifted_fields_are_calibrated_into_the_list(self):
        self.start_programs("--x", "-20")
        self.start_recording()
        wait_for(lambda: REC_RED in self.rec_pixels("rec.png"), 20, "REC on the simulator")
        pixels = self.rec_pixels("rec.png")
        self.assertEqual(set(pixels) - {REC_RED, REC_BACKGROUND, (0, 0, 0)}, set(),
                         "REC is red letters on its near-black background")
        self.assertGreater(pixels.count(REC_RED), 20)
        status, count = self.session.probe("list-count", MAIN_TITLE)
        self.assertEqual(status, 0)
        self.assertGreater(int(count), 0)
        lines = self.session.probe("list-items", MAIN_TITLE)[1].splitlines()
        self.assertEqual(lines[-4:], ["Shunt1=151", "Shunt2=280", "Shunt3=380", "Shunt4=480"])

        self.stop_recording()
        wait_for(lambda: REC_RED not in self.rec_pixels("after_stop.png"), 20,
                 "the repaint that removes REC after Stop")

    def test_limit_breach_pauses_the_ride_until_stop(self):
        # Calm for five seconds, then a lateral of 2.5 G, beyond the usual limit of 1.9.
        profile = write_profile(self.session.dir / "breach.csv",
                                [(0, 1.0, 0.5, 0.0, 30), (5000, 1.0, 0.5, 0.0, 30),
                                 (5100, 1.0, 2.5, 0.0, 30), (60000, 1.0, 2.5, 0.0, 30)])
        self.start_programs("--profile", profile)
        self.tick(AUTO_BRAKES_BOX)
        self.start_recording()
        wait_for(lambda: self.chars() == ["P"], 30, 'the "P" of the limit breach')
        time.sleep(3)
        self.assertEqual(self.chars(), ["P"], "the ride is held while the recording waits")
        self.stop_recording()
        wait_for(lambda: self.chars() == ["P", "P"], 15, 'the second "P" after Stop')

    def test_change_car_at_once_when_standing_at_the_start(self):
        self.start_programs("--start-standing")
        self.tick(AUTO_CHANGE_CAR_BOX)
        self.start_recording()
        wait_for(lambda: self.chars() == ["C"], 15, 'the "C" for a train standing at the start')
        time.sleep(3)
        self.assertEqual(self.chars(), ["C"], "one C: the next car moves again")
        self.stop_recording()

    def test_change_car_after_more_than_ten_seconds_standing(self):
        # Moving for six seconds from the start, then standing.
        profile = write_profile(self.session.dir / "stops.csv",
                                [(0, 1.0, 0.0, 0.0, 20), (6000, 1.0, 0.0, -0.5, 0),
                                 (60000, 1.0, 0.0, 0.0, 0)])
        self.start_programs("--profile", profile)
        ride_started = time.monotonic() - 0.5
        self.tick(AUTO_CHANGE_CAR_BOX)
        self.start_recording()
        wait_for(lambda: self.chars() == ["C"], 40, 'the "C" after the standstill')
        standing = time.monotonic() - ride_started - 6.0
        self.assertGreater(standing, 10.0, "not before ten seconds of standing")
        self.assertLess(standing, 15.0)
        time.sleep(2)
        self.assertEqual(self.chars(), ["C"])
        self.stop_recording()

    def test_closing_during_a_recording_waits_for_stop(self):
        self.start_programs()
        self.start_recording()
        wait_for(lambda: REC_RED in self.rec_pixels("closing.png"), 20, "REC on the simulator")
        self.session.probe("close", MAIN_TITLE)
        time.sleep(2)
        self.assertIsNone(self.main.poll(), "Kestrova keeps recording after the close request")
        self.assertTrue(self.session.window_shown(MAIN_TITLE))
        self.stop_recording()
        status = self.main.wait(timeout=30)
        self.assertEqual(status, 0, "Kestrova ends cleanly after Stop")
        self.main = None
