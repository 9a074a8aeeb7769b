"""The rider's remote controls through the real program: the serial remote on COM2 (a socat
pseudo-terminal pair) and the Ctrl+Alt hot keys pressed with xdotool while the simulator has the
keyboard focus start and stop recordings, continue an automatic pause and save strip snapshots;
noise, a remote that goes away, no COM2 and keys held with no recording leave it consistent."""

import random
import shutil
import subprocess
import time
import unittest

import harness
from harness import MAIN_TITLE, SIM_TITLE, decode_strip, read_log, wait_for
from harness import whole_bmp, write_profile
from serial_line import SerialLine, stop_programs_and_line, unmap_com

INDICATOR_RED = (255, 0, 0)
REC_AREA = (0, 0, 19, 9)
START, STOP = 17, 18
# A steady ride, so that every capture shows the same four readouts.
STEADY = [(0, 1.5, -0.3, 0.2, 50), (600000, 1.5, -0.3, 0.2, 50)]


class RemoteControls(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        self.name = self.id().rsplit(".", 1)[-1]
        self.log = self.session.dir / f"{self.name}.keys"
        self.log.unlink(missing_ok=True)
        for clip in self.session.dir.glob("clip*.bmp"):
            shutil.rmtree(clip) if clip.is_dir() else clip.unlink()
        self.sim = self.main = self.line = None

    def tearDown(self):
        subprocess.run(["xdotool", "keyup", "ctrl", "keyup", "alt"], env=self.session.env)
        stop_programs_and_line(self.session, (self.main, self.sim), self.line)

    # --- steps ----------------------------------------------------------------------------------
    def start_programs(self, rows=STEADY, serial=True):
        """The simulator, the remote's line on COM2 (or none), then Kestrova, which opens COM2 at
        start-up; the simulator is brought to the front and keeps the keyboard focus."""
        if serial:
            self.line = SerialLine(self.session)
        else:
            unmap_com(self.session, 2)
        profile = write_profile(self.session.dir / f"{self.name}.csv", rows)
        self.sim = self.session.start_program(harness.RIDESIM_EXE, "--start-moving", "--log",
                                              self.log, "--profile", profile, name="ridesim")
        self.session.wait_window(SIM_TITLE)
        self.main = self.session.start_window_program(harness.KESTROVA_EXE, title=MAIN_TITLE,
                                                      name="kestrova")
        harness.bring_simulator_to_front(self.session)

    def hot_key(self, *keys, seconds=0.2):
        """Holds Ctrl+Alt and the keys for a while: the keys are polled every 10 ms, so a chord
        let go at once may fall between two polls. A letter held acts at every poll."""
        self.hold("ctrl", "alt", *keys, seconds=seconds)

    def start_with_hot_key(self, what):
        """Ctrl+Alt+Insert, held until REC shows: a busy machine can delay the key state that a
        program in the background sees, and a start while recording is ignored. Now and then
        the keys reach no window at all (the X input focus is elsewhere although the simulator
        is Wine's foreground window): then the simulator is clicked again and the keys pressed
        again, noted in the run's folder."""
        for attempt in range(3):
            try:
                self.hold_until("Insert", lambda w: wait_for(
                    lambda: self.red(REC_AREA, f"{self.name}_rec.png") > 20, 10, w), what)
                return
            except harness.E2EError:
                focus = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                                       env=self.session.env, capture_output=True, text=True)
                with open(self.session.dir / "hot_key_retries.txt", "a") as note:
                    note.write(f"{self.name}: {what}, attempt {attempt + 1}: X focus "
                               f"{focus.stdout.strip() or focus.stderr.strip()}\n")
                harness.bring_simulator_to_front(self.session)
        self.wait_recording(what)

    def stop_with_hot_key(self, what):
        self.hold_until("End", self.wait_stopped, what)

    def hold_until(self, key, wait, what):
        """Holds Ctrl+Alt+`key` until `wait(what)` returns."""
        keys = ("ctrl", "alt", key)
        subprocess.run(["xdotool", *[a for k in keys for a in ("keydown", k)]],
                       env=self.session.env, check=True)
        try:
            wait(what)
        finally:
            subprocess.run(["xdotool", *[a for k in reversed(keys) for a in ("keyup", k)]],
                           env=self.session.env, check=True)

    def hold(self, *keys, seconds):
        down = [arg for key in keys for arg in ("keydown", key)]
        up = [arg for key in reversed(keys) for arg in ("keyup", key)]
        subprocess.run(["xdotool", *down], env=self.session.env, check=True)
        time.sleep(seconds)
        subprocess.run(["xdotool", *up], env=self.session.env, check=True)

    def chars(self):
        return [c for _, c in read_log(self.log)]

    def red(self, rect, name="shot.png"):
        return self.session.pixels(self.session.sim_shot(name), *rect).count(
            INDICATOR_RED)

    def wait_recording(self, what):
        wait_for(lambda: self.red(REC_AREA, f"{self.name}_rec.png") > 20, 30,
                 f"REC on the simulator ({what})")

    def wait_stopped(self, what):
        # Stop has every window repaint, which removes the indicators.
        wait_for(lambda: self.red(REC_AREA, f"{self.name}_stopped.png") == 0, 20,
                 f"the indicators removed ({what})")

    def assert_still_stopped(self, what, until=None):
        """No recording once `until` returned (the bytes sent were read, say) or, with nothing to
        wait for, a second and a half later."""
        if until is None:
            time.sleep(1.5)
        else:
            until()
        self.assertEqual(self.red(REC_AREA, f"{self.name}_idle.png"), 0, what)

    def assert_answers(self):
        started = time.monotonic()
        status, count = self.session.probe("list-count", MAIN_TITLE)
        self.assertEqual(status, 0, "Kestrova's window answers")
        return time.monotonic() - started

    # --- tests ----------------------------------------------------------------------------------
    def test_remote_codes_start_and_stop_a_recording(self):
        self.start_programs()
        self.line.send([START])
        self.wait_recording("byte 17")
        # The recording runs inside the remote's timer event; its nested scans see the stop code.
        harness.wait_recorded(self.session, 50, "a second of passes")
        self.line.send([STOP])
        self.wait_stopped("byte 18")
        self.line.send([START])
        self.wait_recording("byte 17 again")
        self.line.send([0x40, STOP, START, STOP])  # a packet's bytes are movement, then a stop
        self.wait_stopped("byte 18 after a packet")
        self.assertEqual(self.chars(), [])

    def test_hot_keys_while_the_simulator_has_the_focus(self):
        self.start_programs(serial=False)
        self.start_with_hot_key("Ctrl+Alt+Insert")
        self.assertEqual(self.session.probe("foreground")[1].strip(), SIM_TITLE)
        self.stop_with_hot_key("Ctrl+Alt+End")
        self.start_with_hot_key("Ctrl+Alt+Insert again")
        self.stop_with_hot_key("Ctrl+Alt+End again")

    def test_auto_brakes_by_hot_key_and_continue(self):
        # Outside the vertical limit (4.9) all along: nothing pauses until Ctrl+Alt+A.
        self.start_programs([(0, 6.0, 0.0, 0.0, 40), (600000, 6.0, 0.0, 0.0, 40)], serial=False)
        self.start_with_hot_key("Ctrl+Alt+Insert")
        harness.wait_recorded(self.session, 50, "a second of passes")
        self.assertEqual(self.chars(), [], "Auto Brakes is off")
        self.hold_until("a", lambda what: wait_for(lambda: self.chars() == ["P"], 20, what),
                        'the "P" of the limit breach')
        # Ctrl+Alt+R turns the feature off but does not end the hold; Ctrl+Alt+C does.
        self.hot_key("r", seconds=1)
        self.assertEqual(self.chars(), ["P"], "still held")
        self.hold_until("c", lambda what: wait_for(lambda: len(self.chars()) >= 2, 20, what),
                        'the second "P" after Ctrl+Alt+C')
        harness.wait_recorded(self.session, 50, "a second of passes after Ctrl+Alt+C")
        self.assertEqual(self.chars(), ["P", "P"], "no pause again: Auto Brakes is off")
        self.wait_recording("the recording goes on")
        self.stop_with_hot_key("Ctrl+Alt+End")

    def test_snapshot_of_the_latest_strip(self):
        self.start_programs(serial=False)
        self.start_with_hot_key("Ctrl+Alt+Insert")
        clip = self.session.dir / "clip0.bmp"
        self.hold_until("p", lambda what: wait_for(lambda: whole_bmp(clip), 20, what), "clip0.bmp")
        values = decode_strip(clip)
        self.assertEqual((values["vertical"], values["lateral"], values["acceleration"],
                          values["speed"]), (1.5, -0.3, 0.2, 50))
        self.stop_with_hot_key("Ctrl+Alt+End")
        # Held for a while, P writes one snapshot per poll, numbered on.
        taken = len(list(self.session.dir.glob("clip*.bmp")))
        later = self.session.dir / f"clip{taken}.bmp"
        self.hold_until("p", lambda what: wait_for(lambda: whole_bmp(later), 20, what),
                        f"{later.name}, numbered on")
        self.assertEqual(decode_strip(later)["speed"], 50, "after the recording: its last strip")

    def test_snapshot_that_cannot_be_written_shows_an_error_and_keeps_its_number(self):
        (self.session.dir / "clip0.bmp").mkdir()  # a folder in the way of the file
        self.start_programs(serial=False)
        self.start_with_hot_key("Ctrl+Alt+Insert")
        self.hold_until("p", lambda what: wait_for(
            lambda: harness.dialog_texts(self.session, MAIN_TITLE), 20, what), "the error box")
        self.session.screenshot(f"{self.name}_box.png")
        texts = "\n".join(harness.dialog_texts(self.session, MAIN_TITLE))
        self.assertRegex(texts, r'Cannot create file ".:\\.*\\clip0\.bmp"\. \S')
        self.hot_key("p", seconds=0.5)  # held again while the box shows: no second box
        time.sleep(1)
        # The timer goes on while the box shows: Ctrl+Alt+End stops the recording, which ends
        # once the box is closed.
        self.hot_key("End", seconds=0.5)
        self.session.probe("dialog-ok", MAIN_TITLE)
        wait_for(lambda: harness.dialog_texts(self.session, MAIN_TITLE) is None, 10,
                 "the box to close")
        self.wait_stopped("Ctrl+Alt+End during the box")
        (self.session.dir / "clip0.bmp").rmdir()
        # Had a failure counted, this would be a later number.
        self.hold_until("p", lambda what: wait_for(
            (self.session.dir / "clip0.bmp").is_file, 20, what), "clip0.bmp: the number was kept")

    def test_noise_a_lost_remote_and_keys_with_no_recording_leave_it_consistent(self):
        self.start_programs()
        # Noise with no control bytes of its own: packets, middle-button codes, bytes 33..127;
        # the two bytes 33 at its end finish any packet it leaves open. (Under Wine the serial
        # port gives about one byte per scan, so the noise takes seconds to be read.)
        rng = random.Random(9)
        noise = [rng.choice([0, 32, rng.randrange(33, 128)]) for _ in range(300)]
        self.line.send(noise + [33, 33])
        self.assert_still_stopped("noise starts nothing", until=self.line.wait_read)
        self.assertLess(self.assert_answers(), 5)
        self.line.send([START])
        self.wait_recording("byte 17 after noise")
        self.line.send([STOP])
        self.wait_stopped("byte 18 after noise")

        # Hot keys with no recording, and held for seconds.
        for key in ("End", "c", "a", "r", "g", "j"):
            self.hot_key(key)
        self.hot_key("End", seconds=2)
        self.assert_still_stopped("no recording from keys that do not start one")
        self.assertEqual(self.chars(), [])
        self.hot_key("Insert", seconds=2)  # held: each poll's start returns at once
        self.wait_recording("Ctrl+Alt+Insert held")

        # The remote goes away during the recording: the hot keys still work.
        self.line.close()
        self.line = None
        harness.wait_recorded(self.session, 50, "a second of passes without the remote")
        self.stop_with_hot_key("Ctrl+Alt+End with the remote gone")
        self.assertLess(self.assert_answers(), 5)

    def test_no_com2_is_silent(self):
        self.start_programs(serial=False)
        time.sleep(1)
        self.assertIsNone(harness.dialog_texts(self.session, MAIN_TITLE), "no error box")
        self.start_with_hot_key("Ctrl+Alt+Insert without COM2")
        self.stop_with_hot_key("Ctrl+Alt+End without COM2")


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
