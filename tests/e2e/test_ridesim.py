"""The demo ride simulator on its own: its window, the strip the decoder reads, its keys, its
command line."""

import time
import unittest

import harness
from harness import (SIM_TITLE, E2EError, decode_strip, read_log, wait_for, wait_strip_read,
                     write_profile)

SHUNTS = (171, 300, 400, 500)


class RideSimulator(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        self.sim = None

    def tearDown(self):
        if self.sim is not None:
            self.session.stop_program(self.sim)
            wait_for(lambda: not self.session.window_shown(SIM_TITLE), 20, "the simulator to close")

    def start_sim(self, *args):
        """Starts the simulator with a ride that leaves at once (see harness.moving_ride_args)."""
        self.start_waiting_sim(*harness.moving_ride_args(args))

    def start_waiting_sim(self, *args):
        self.sim = self.session.start_program(harness.RIDESIM_EXE, *args, name="ridesim")
        self.session.wait_window(SIM_TITLE)

    def wait_speed(self, name, condition, what):
        """The first speed read off the strip that meets `condition`."""
        def speed_if_met():
            speed = wait_strip_read(self.session, name, SHUNTS)[1]["speed"]
            return speed if condition(speed) else None
        return wait_for(speed_if_met, 10, what)

    def test_window_is_a_full_screen_popup_whose_strip_decodes(self):
        # Steady values, one of them beyond the red threshold; a Unix path for the profile.
        profile = write_profile(self.session.dir / "steady.csv",
                                [(0, 1.5, -0.3, 2.8, 42), (60000, 1.5, -0.3, 2.8, 42)])
        self.start_sim("--profile", profile)
        status, rect = self.session.probe("rect", SIM_TITLE)
        self.assertEqual(status, 0)
        # On the run's 1920-wide screen: just right of where Kestrova's window opens (x 119 to 975).
        self.assertEqual(rect.split(), ["976", "0", "640", "480", "640", "480"])
        bmp, readouts = wait_strip_read(self.session, "steady_strip", SHUNTS)
        self.assertEqual(readouts,
                         {"vertical": 1.5, "lateral": -0.3, "acceleration": 2.8, "speed": 42})
        probe_pixels = self.session.pixels(bmp, 500 + 13, 3, 1, 1)[0]
        self.assertGreaterEqual(probe_pixels[0], 128, "2.8 G is shown red")
        self.assertLess(probe_pixels[1], 128, "2.8 G is shown red")

    def test_shifted_fields_decode_where_they_were_moved(self):
        profile = write_profile(self.session.dir / "shifted.csv",
                                [(0, -0.6, 1.2, -1.1, 7), (60000, -0.6, 1.2, -1.1, 7)])
        self.start_sim("--profile", profile, "--x", "-23")
        shifted = tuple(x - 23 for x in SHUNTS)
        bmp, readouts = wait_strip_read(self.session, "shifted_strip", shifted)
        self.assertEqual(readouts,
                         {"vertical": -0.6, "lateral": 1.2, "acceleration": -1.1, "speed": 7})
        self.assertIsNone(decode_strip(bmp, SHUNTS)["vertical"], "nothing at the usual columns")

    def test_keys_are_logged_pause_freezes_and_change_car_restarts(self):
        log = self.session.dir / "keys_log.txt"
        log.unlink(missing_ok=True)
        # A Windows-form path for the profile this time.
        profile = write_profile(self.session.dir / "climb.csv",
                                [(0, 1.0, 0.0, 0.0, 5), (40000, 1.0, 0.0, 0.0, 405)])
        windows_path = "Z:" + str(profile).replace("/", "\\")
        self.start_sim("--profile", windows_path, "--log", log)
        # The ride climbs 10 mph a second from 5: each step below waits for a climb of 10, so that
        # the next car, which starts again from 5, stays below the speed before it for a second.
        self.wait_speed("climbing", lambda speed: speed >= 15, "the ride to climb")
        self.assertEqual(self.session.probe("send-char", SIM_TITLE, "P")[0], 0)
        wait_for(lambda: [c for _, c in read_log(log)] == ["P"], 10, 'the logged "P"')
        paused = decode_strip(self.session.strip_bmp("paused_a"), SHUNTS)["speed"]
        time.sleep(1.5)
        self.assertEqual(decode_strip(self.session.strip_bmp("paused_b"), SHUNTS)["speed"], paused,
                         "a paused ride stands still")
        shot = self.session.sim_shot("paused_view.png")
        amber = [p for p in self.session.pixels(shot, 270, 105, 120, 30) if p == (255, 200, 0)]
        self.assertGreater(len(amber), 20, "PAUSED is shown")

        self.session.probe("send-char", SIM_TITLE, "p")
        moving = self.wait_speed("resumed", lambda speed: speed >= paused + 10,
                                 "the resumed ride to climb")
        self.session.probe("send-char", SIM_TITLE, "C")
        wait_for(lambda: len(read_log(log)) == 3, 10, 'the logged "C"')
        self.wait_speed("next_car", lambda speed: speed < moving,
                        "the next car to start again from the station")
        entries = read_log(log)
        self.assertEqual([c for _, c in entries], ["P", "p", "C"])
        times = [ms for ms, _ in entries]
        self.assertEqual(times, sorted(times))
        self.assertGreater(times[1] - times[0], 1500)

    def test_bad_command_lines_and_profiles_fail_with_a_message(self):
        bad_row = self.session.dir / "bad_row.csv"
        bad_row.write_text("time_ms,vertical,lateral,acceleration,speed\n0,1,0,0,5\n10,1,0,zero,5\n")
        cases = [
            (["--profile", bad_row], 2, 'line 3: "zero" is not a number'),
            (["--profile", self.session.dir / "missing.csv"], 2, "cannot open the ride profile"),
            (["--x", "500"], 1, "--x needs a whole number"),
            (["--fast"], 1, 'unknown option "--fast"'),
            (["--log", self.session.dir / "no_such_dir" / "keys.log"], 3, "cannot open the log file"),
        ]
        for args, expected_status, message in cases:
            with self.subTest(args=args):
                status, _, err = self.session.run_windows(harness.RIDESIM_EXE, *args)
                self.assertEqual(status, expected_status, err)
                self.assertIn(message, err)
        self.assertFalse(self.session.window_shown(SIM_TITLE))


if __name__ == "__main__":
    raise E2EError("run through run_e2e.py")
