"""Kept rides through the real program: a ride recorded is kept in the user's local application
data as Save would write it, trimmed after its pending slot; Start, the remote's bytes, Load and
closing leave every unsaved ride kept and Save drops the copy; a Kestrova.exe killed while it
records leaves a journal that the next start keeps and offers, and that holds the ride up to the
kill; a save onto the kept copy's own path keeps the file saved; a kept ride loaded and saved
under a name leaves the kept rides, Save starting in the program's folder; the 21st kept ride
pushes out the oldest; a full disk leaves the ride in memory, said once."""

import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

import harness
from harness import (LOAD_BUTTON, MAIN_TITLE, SAVE_BUTTON, SIM_TITLE, Control, answer_file_dialog,
                     dialog_texts, kept_rides_folder, wait_for)
from serial_line import SerialLine, stop_programs_and_line

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "bench"))
import recording_cpu  # noqa: E402  (the ramp profile and its frame log)

BOX_TITLE = "Kestrova"
FULL_FILE_BYTES = 20_000_024
SAMPLE = struct.Struct("<iffff")


def samples_of(data):
    count = struct.unpack_from("<i", data)[0]
    return count, [SAMPLE.unpack_from(data, 4 + 20 * k) for k in range(count + 1)]


def trimmed(saved):
    """What a kept ride holds of a saved file: the count, the samples and the pending slot."""
    count = struct.unpack_from("<i", saved)[0]
    return saved[:4 + 20 * (count + 1)]


class KeptRides(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        self.name = self.id().rsplit(".", 1)[-1]
        self.folder = kept_rides_folder(self.session)
        shutil.rmtree(self.folder, ignore_errors=True)
        self.app = self.session.dir / "kept_app"
        shutil.rmtree(self.app, ignore_errors=True)
        self.app.mkdir()
        self.sim = self.main = self.line = None
        self.mount = None

    def tearDown(self):
        stop_programs_and_line(self.session, (self.main, self.sim), self.line)
        if self.folder.is_symlink():
            self.folder.unlink()
        if self.mount is not None:
            subprocess.run(["umount", str(self.mount)], check=False)
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.app, ignore_errors=True)

    # --- steps ----------------------------------------------------------------------------------
    def start_programs(self, *sim_args):
        # A ride that leaves the station at once: one waiting for its click would show the
        # station's readings, a frame the frame log does not hold, before the car goes.
        args = harness.moving_ride_args(sim_args)
        self.sim = self.session.start_program(harness.RIDESIM_EXE, *args, name="ridesim")
        self.session.wait_window(SIM_TITLE)
        self.start_kestrova()

    def start_kestrova(self):
        # A copy in a folder of its own: its dialogs open there.
        shutil.copy(harness.KESTROVA_EXE, self.app / "Kestrova.exe")
        self.main = self.session.start_window_program(self.app / "Kestrova.exe", title=MAIN_TITLE,
                                                      name="kestrova_kept")

    def record(self, samples):
        """Records until the ride's journal holds `samples` samples (about 50 a second)."""
        harness.start_recording(self.session)
        harness.wait_rec_shown(self.session, f"{self.name}_rec.png")
        harness.wait_recorded(self.session, samples, f"{samples} samples recorded")
        harness.stop_recording(self.session)

    def kept(self):
        return sorted(self.folder.glob("*.ksv")) if self.folder.exists() else []

    def wait_kept(self, count):
        return wait_for(lambda: (lambda k: k if len(k) == count else None)(self.kept()), 60,
                        f"{count} kept rides")

    def save_as(self, name):
        self.session.click_in(MAIN_TITLE, SAVE_BUTTON)
        answer_file_dialog(self.session, "Save ZIveva File", name)
        path = self.app / f"{name}.ksv"
        wait_for(lambda: path.exists() and path.stat().st_size == FULL_FILE_BYTES, 60,
                 f"{name}.ksv saved")
        return path.read_bytes()

    def box_texts(self):
        wait_for(lambda: dialog_texts(self.session, BOX_TITLE), 60, "Kestrova's message box")
        return "\n".join(dialog_texts(self.session, BOX_TITLE))

    def answer_box(self, answer):
        self.session.probe(f"dialog-{answer}", BOX_TITLE)
        wait_for(lambda: dialog_texts(self.session, BOX_TITLE) is None, 20, "the box to close")

    def kestrova_pid(self):
        return recording_cpu.find_pid(self.session, lambda _, comm: comm == "Kestrova.exe")

    # --- tests ----------------------------------------------------------------------------------
    def test_a_ride_is_kept_as_save_writes_it_and_start_load_and_close_keep_every_unsaved_one(self):
        self.start_programs()
        self.record(150)
        first, = self.wait_kept(1)
        first_bytes = first.read_bytes()
        count, _ = samples_of(first_bytes)
        self.assertGreater(count, 30, "three seconds of the ride")
        self.assertEqual(len(first_bytes), 4 + 20 * (count + 1), "trimmed after the pending slot")

        # Start again: a second ride, the first kept as it was.
        self.record(100)
        second = (set(self.wait_kept(2)) - {first}).pop()
        second_bytes = second.read_bytes()
        self.assertEqual(first.read_bytes(), first_bytes)
        # Save writes the design's full file; the kept copy is that file up to its pending slot,
        # and a saved ride needs it no more.
        saved = self.save_as("second")
        self.assertEqual(trimmed(saved), second_bytes)
        wait_for(lambda: self.kept() == [first], 20, "the saved ride's copy removed")

        # Load over an unsaved ride (a third one, longer than the second so that the window shows
        # which it holds), then close over the one loaded: kept, no box.
        self.record(200)
        third = (set(self.wait_kept(2)) - {first}).pop()
        third_bytes = third.read_bytes()
        self.session.click_in(MAIN_TITLE, LOAD_BUTTON)
        answer_file_dialog(self.session, "Load ZIveva File", "second.ksv")
        second_count, _ = samples_of(second_bytes)
        wait_for(lambda: harness.trackbar(self.session, Control.TIME_POSITION)[2] == second_count,
                 20, "the loaded ride shown")
        self.assertEqual(self.kept(), [first, third])
        self.assertEqual(third.read_bytes(), third_bytes)
        self.session.probe("close", MAIN_TITLE)
        self.assertEqual(self.main.wait(timeout=30), 0)
        self.main = None
        self.assertEqual(self.kept(), [first, third])
        self.assertEqual(list(self.folder.glob("*.journal")), [], "no journal left")

    def test_the_remote_s_start_and_stop_bytes_keep_every_ride(self):
        self.line = SerialLine(self.session)
        self.start_programs()
        harness.bring_simulator_to_front(self.session)
        for ride in range(1, 4):
            self.line.send([17])  # each start replaces the store's ride, which stays kept
            harness.wait_rec_shown(self.session, f"{self.name}_{ride}.png")
            harness.wait_recorded(self.session, 20, f"ride {ride} recorded")
            self.line.send([18])
            self.wait_kept(ride)
        for ride in self.kept():
            count, _ = samples_of(ride.read_bytes())
            self.assertGreater(count, 10, ride.name)

    def test_a_killed_kestrova_leaves_the_ride_that_the_next_start_offers_up_to_the_kill(self):
        frames = self.session.dir / f"{self.name}.frames"
        profile = recording_cpu.ramp_profile(self.session.dir / "ramp.csv")
        self.start_programs("--profile", profile, "--fps", "60", "--frames", frames)
        harness.start_recording(self.session)
        harness.wait_rec_shown(self.session, f"{self.name}_rec.png")
        recording_since = time.monotonic()
        harness.wait_recorded(self.session, 800, "800 passes in the journal", 120)
        recorded_for = time.monotonic() - recording_since
        journal, = self.folder.glob("*.journal")
        pid = self.kestrova_pid()
        self.assertIsNotNone(pid, "Kestrova.exe's own process")
        # The ride time of the last frame on the screen at the kill.
        shown_at_kill = recording_cpu.read_frame_log(frames)[-1].ride_ms
        os.kill(pid, signal.SIGKILL)
        self.main.wait(timeout=30)
        self.assertTrue(journal.exists(), "the journal outlives the process")

        self.start_kestrova()
        texts = self.box_texts()
        self.session.screenshot(f"{self.name}_offer.png")
        self.assertIn("Kestrova ended while it was recording a ride", texts)
        self.assertIn("Load it now?", texts)
        self.answer_box("yes")
        kept, = self.kept()
        self.assertFalse(journal.exists())
        self.assertIn(kept.name[:19], texts, "the box names the ride's date and time")
        saved = self.save_as("recovered")
        count, samples = samples_of(saved)
        self.assertIn(f"{count} samples", texts)
        self.assertGreaterEqual(count, 800, "every pass the journal held at the kill")

        # Every sample is a frame the simulator showed, in order, none missing for longer than a
        # few frames, and the last is at most a second before the kill.
        shown = {f.ride_ms for f in recording_cpu.read_frame_log(frames)}
        ride_times = [recording_cpu.ride_ms(s[2], s[4]) for s in samples[:count]]
        self.assertEqual([t for t in ride_times if t not in shown], [], "only frames shown")
        gaps = [b - a for a, b in zip(ride_times, ride_times[1:])]
        self.assertGreaterEqual(min(gaps), 0, "in the order shown (a frame may be read twice)")
        self.assertLess(max(gaps), 200, "no stretch of the ride missing")
        lost = shown_at_kill - ride_times[-1]
        print(f"\nmeasured: kill -9 after {recorded_for:.1f} s: {count} samples kept, the last {lost}"
              " ms before the kill")
        self.assertLess(lost, 1000, "at most the last second is lost")

    def test_a_save_onto_the_kept_copy_s_own_path_keeps_the_file_saved(self):
        self.start_programs()
        self.record(2)
        kept, = self.wait_kept(1)
        user = self.folder.parents[3].name  # drive_c/users/<user>/AppData/Local/Kestrova/...
        windows_path = f"C:\\users\\{user}\\AppData\\Local\\Kestrova\\Kept rides\\{kept.stem}"
        self.session.click_in(MAIN_TITLE, SAVE_BUTTON)
        title = "Save ZIveva File"
        wait_for(lambda: dialog_texts(self.session, title) is not None, 30, "the Save dialog")
        time.sleep(0.5)  # the dialog takes the focus once it is shown
        subprocess.run(["xdotool", "type", "--delay", "20", windows_path], env=self.session.env,
                       check=True)
        subprocess.run(["xdotool", "key", "Return"], env=self.session.env, check=True)
        # The question whether to replace the file: yes.
        wait_for(lambda: any("exists" in line for line in dialog_texts(self.session, title) or []),
                 30, "the question to replace the kept copy")
        self.session.probe("dialog-yes", title)
        wait_for(lambda: kept.exists() and kept.stat().st_size == FULL_FILE_BYTES, 60,
                 "the ride saved over its kept copy")
        saved = kept.read_bytes()
        # Another ride, recorded after the save has ended: the file saved is still there, whole.
        self.record(2)
        self.wait_kept(2)
        self.assertTrue(kept.exists(), "the file saved was removed")
        self.assertEqual(kept.read_bytes(), saved)

    def test_a_kept_ride_loaded_and_saved_under_a_name_leaves_the_kept_rides(self):
        self.folder.mkdir(parents=True)
        ride = struct.pack("<i", 1) + SAMPLE.pack(0, 1, 0, 0, 10) + SAMPLE.pack(16, 1, 0, 0, 10)
        kept = self.folder / "2001-01-01 10-00-00.ksv"
        kept.write_bytes(ride)
        self.start_kestrova()
        # No ride shown: Load opens among the kept rides.
        self.session.click_in(MAIN_TITLE, LOAD_BUTTON)
        answer_file_dialog(self.session, "Load ZIveva File", kept.name)
        # Save starts in the program's folder all the same, and the kept copy goes.
        saved = self.save_as("mine")
        self.assertEqual(trimmed(saved), ride)
        self.assertFalse((self.folder / "mine.ksv").exists())
        wait_for(lambda: not kept.exists(), 20, "the kept ride gone from the kept rides")

    def test_the_21st_kept_ride_pushes_out_the_oldest(self):
        self.folder.mkdir(parents=True)
        ride = struct.pack("<i", 1) + SAMPLE.pack(0, 1, 0, 0, 10) + SAMPLE.pack(16, 1, 0, 0, 10)
        old = [self.folder / f"2001-01-{day:02d} 10-00-00.ksv" for day in range(1, 21)]
        for path in old:
            path.write_bytes(ride)
        self.start_programs()
        self.record(100)
        wait_for(lambda: not old[0].exists(), 60, "the oldest kept ride removed")
        kept = self.kept()
        self.assertEqual(len(kept), 20)
        self.assertEqual(kept[:19], old[1:])
        self.assertTrue(kept[19].name.startswith(time.strftime("%Y-")), kept[19].name)

    def test_a_full_disk_leaves_the_ride_in_memory_and_says_once_that_it_was_not_kept(self):
        # A 256 kB file system where the kept rides go, filled up.
        self.mount = self.session.dir / "small_disk"
        self.mount.mkdir(exist_ok=True)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs",
                                  str(self.mount)], capture_output=True, text=True)
        if mounted.returncode != 0:
            self.mount = None
            self.skipTest(f"no small file system can be mounted here: {mounted.stderr.strip()}")
        try:
            with open(self.mount / "filler", "wb") as filler:
                while True:
                    filler.write(bytes(4096))
                    filler.flush()
        except OSError:
            pass
        self.folder.parent.mkdir(parents=True, exist_ok=True)
        os.symlink(self.mount, self.folder)
        self.start_programs()
        # No journal on a full disk, so nothing counts the samples: four seconds of the ride.
        harness.start_recording(self.session)
        harness.wait_rec_shown(self.session, f"{self.name}_rec.png")
        time.sleep(4)
        harness.stop_recording(self.session)
        texts = self.box_texts()
        self.session.screenshot(f"{self.name}_box.png")
        self.assertIn("was not kept", texts)
        reason = texts.lower().replace("\n", " ")
        self.assertTrue("disk full" in reason or "not enough space" in reason, texts)
        self.answer_box("ok")
        time.sleep(1)
        self.assertIsNone(dialog_texts(self.session, BOX_TITLE), "said once")
        self.assertEqual(list(self.mount.glob("*.ksv")), [])
        # The recording went on in memory: it saves elsewhere whole.
        count, _ = samples_of(self.save_as("in_memory"))
        self.assertGreater(count, 40)


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
