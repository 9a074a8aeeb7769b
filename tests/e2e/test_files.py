"""Save and Load through the real file dialogs of Kestrova.exe: a typed name without extension
gets ".ksv", the dialogs open in the program's folder, a saved recording loads back as it was, and
a save into a folder that cannot be written shows an error box and writes nothing."""

import os
import shutil
import stat
import struct
import subprocess
import unittest

import harness
from harness import (LOAD_BUTTON, MAIN_TITLE, SAVE_BUTTON, answer_file_dialog, dialog_texts,
                     type_into_dialog, wait_foreground, wait_for)

FULL_FILE_BYTES = 20_000_024
ERROR_TITLE = "Kestrova"


def recording_bytes(count, slots, tail=()):
    """A full-length recording file: the count, the slots, then `tail` slots, then zeros."""
    data = struct.pack("<i", count)
    for slot in list(slots) + list(tail):
        data += struct.pack("<iffff", *slot)
    return data + bytes(FULL_FILE_BYTES - len(data))


RIDE = [(16, 1.2, -0.3, 0.1, 35.0), (32, 2.5, 0.4, -0.2, 36.5), (48, -0.5, 1.1, 0.3, 38.0),
        (64, 0.9, 0.0, 0.0, 0.0)]
STALE = [(9999, 9.0, 9.0, 9.0, 99.0)] * 6  # beyond the pending slot: never read


def lock_folder(folder):
    """Makes a folder that nothing can be created in, for root too (which ignores permissions)."""
    os.chmod(folder, stat.S_IRUSR | stat.S_IXUSR)
    if os.geteuid() == 0:
        subprocess.run(["chattr", "+i", str(folder)], check=True)


def unlock_folder(folder):
    if not folder.exists():
        return
    if os.geteuid() == 0:
        subprocess.run(["chattr", "-i", str(folder)], check=False)
    os.chmod(folder, stat.S_IRWXU)


class Files(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        # A copy of the program in a folder of its own: the dialogs open where the program is.
        self.app = self.session.dir / "files_app"
        shutil.rmtree(self.app, ignore_errors=True)
        self.app.mkdir()
        shutil.copy(harness.KESTROVA_EXE, self.app / "Kestrova.exe")
        # No kept ride: with an empty store, Load would start among them.
        shutil.rmtree(harness.kept_rides_folder(self.session), ignore_errors=True)
        self.main = None
        if not self.id().endswith("demo_ride_saves_and_loads_back"):
            self.start_kestrova()

    def start_kestrova(self):
        self.main = self.session.start_window_program(self.app / "Kestrova.exe", title=MAIN_TITLE,
                                                      name="kestrova_files")

    def tearDown(self):
        if self.main is not None:
            self.session.stop_program(self.main)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 30, "Kestrova to close")
        unlock_folder(self.app / "locked")
        shutil.rmtree(self.app, ignore_errors=True)

    def save_as(self, name):
        self.session.click_in(MAIN_TITLE, SAVE_BUTTON)
        answer_file_dialog(self.session, "Save ZIveva File", name)

    def load(self, name):
        self.session.click_in(MAIN_TITLE, LOAD_BUTTON)
        answer_file_dialog(self.session, "Load ZIveva File", name)

    def wait_file(self, path):
        wait_for(lambda: path.exists() and path.stat().st_size == FULL_FILE_BYTES, 30,
                 f"{path.name} written in full")
        return path.read_bytes()

    def cli(self, *args):
        done = subprocess.run([str(harness.CLI), *map(str, args)], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def test_saved_recording_loads_back_as_it_was(self):
        (self.app / "ride0.ksv").write_bytes(recording_bytes(3, RIDE, STALE))
        (self.app / "other.ksv").write_bytes(recording_bytes(1, [(5, 0.0, 0.0, 0.0, 1.0)] * 2))

        self.load("ride0")  # typed without extension, in the program's folder
        self.save_as("ride1")
        ride1 = self.wait_file(self.app / "ride1.ksv")
        # The count and records 0 .. count were loaded; the store beyond them was all zeros.
        self.assertEqual(ride1, recording_bytes(3, RIDE))
        self.assertEqual(len(list(self.app.glob("*.tmp"))), 0, "no temporary file left")

        self.load("other.ksv")
        self.load("ride1.ksv")
        self.save_as("ride2")
        ride2 = self.wait_file(self.app / "ride2.ksv")
        self.assertEqual(ride2, ride1)
        for command in ("info", "listing"):
            self.assertEqual(self.cli(command, self.app / "ride2.ksv"),
                             self.cli(command, self.app / "ride0.ksv"))

    def test_a_recording_from_the_demo_ride_saves_and_loads_back(self):
        sim, self.main = harness.record_demo_ride(self.session, 3, name="files",
                                                  kestrova=self.app / "Kestrova.exe")
        self.session.stop_program(sim)
        self.save_as("recorded")
        recorded = self.wait_file(self.app / "recorded.ksv")
        count = struct.unpack_from("<i", recorded)[0]
        self.assertGreater(count, 30, "three seconds of the ride were recorded")
        first_time, *_ = struct.unpack_from("<iffff", recorded, 4)
        last_time, *_, speed = struct.unpack_from("<iffff", recorded, 4 + 20 * (count - 1))
        self.assertGreater(last_time - first_time, 2000)

        (self.app / "other.ksv").write_bytes(recording_bytes(3, RIDE))
        self.load("other")
        self.load("recorded")
        self.save_as("again")
        self.assertEqual(self.wait_file(self.app / "again.ksv"), recorded)
        self.assertEqual(self.cli("info", self.app / "again.ksv"),
                         self.cli("info", self.app / "recorded.ksv"))

    def test_saving_over_a_file_asks_first_and_declining_leaves_it_untouched(self):
        older = recording_bytes(1, [(1, 1.0, 1.0, 1.0, 1.0)] * 2)
        target = self.app / "kept.ksv"
        target.write_bytes(older)
        before = target.stat().st_mtime_ns
        self.session.click_in(MAIN_TITLE, SAVE_BUTTON)
        wait_for(lambda: dialog_texts(self.session, "Save ZIveva File") is not None, 30,
                 "the save dialog")
        type_into_dialog(self.session, "Save ZIveva File", "kept")
        subprocess.run(["xdotool", "key", "Return"], env=self.session.env, check=True)
        wait_for(lambda: any("already exists" in text
                             for text in dialog_texts(self.session, "Save ZIveva File") or []),
                 30, "the question before replacing kept.ksv")
        self.session.screenshot("overwrite_prompt.png")
        subprocess.run(["xdotool", "key", "n"], env=self.session.env, check=True)
        # Escape is for the file dialog once the question has gone and the dialog has the focus.
        wait_for(lambda: not any("already exists" in text
                                 for text in dialog_texts(self.session, "Save ZIveva File") or []),
                 30, "the question to close")
        wait_foreground(self.session, "Save ZIveva File")
        subprocess.run(["xdotool", "key", "Escape"], env=self.session.env, check=True)
        wait_for(lambda: dialog_texts(self.session, "Save ZIveva File") is None, 30,
                 "the save dialog to close")
        self.assertEqual(target.read_bytes(), older)
        self.assertEqual(target.stat().st_mtime_ns, before)

    def test_a_save_into_a_folder_that_cannot_be_written_shows_an_error_box(self):
        (self.app / "ride0.ksv").write_bytes(recording_bytes(3, RIDE))
        locked = self.app / "locked"
        locked.mkdir()
        lock_folder(locked)
        self.load("ride0")
        self.save_as("locked\\ride3")
        wait_for(lambda: dialog_texts(self.session, ERROR_TITLE), 30, "the error box")
        texts = "\n".join(dialog_texts(self.session, ERROR_TITLE))
        self.assertIn("could not be saved", texts)
        self.assertIn("ride3.ksv", texts)
        self.session.screenshot("save_error_box.png")
        self.session.probe("dialog-ok", ERROR_TITLE)
        wait_for(lambda: dialog_texts(self.session, ERROR_TITLE) is None, 20, "the box to close")
        self.assertEqual(list(locked.iterdir()), [])
        # The window goes on working: the same recording saves elsewhere.
        self.save_as("ride4")
        self.assertEqual(self.wait_file(self.app / "ride4.ksv"), recording_bytes(3, RIDE))

    def answer_box(self, name):
        """The texts of Kestrova's message box, closed with OK, as one string."""
        wait_for(lambda: dialog_texts(self.session, ERROR_TITLE), 30, "the message box")
        texts = "\n".join(dialog_texts(self.session, ERROR_TITLE))
        self.session.screenshot(name)
        self.session.probe("dialog-ok", ERROR_TITLE)
        wait_for(lambda: dialog_texts(self.session, ERROR_TITLE) is None, 20, "the box to close")
        return texts

    def test_a_file_that_is_no_recording_is_refused_and_a_short_one_is_read_with_a_warning(self):
        (self.app / "ride0.ksv").write_bytes(recording_bytes(3, RIDE))
        (self.app / "bad.ksv").write_bytes(b"\x01\x00\x00")
        (self.app / "short.ksv").write_bytes(recording_bytes(5, RIDE[:2])[:4 + 2 * 20])
        self.load("ride0")
        self.load("bad.ksv")
        texts = self.answer_box("load_error_box.png")
        self.assertIn("bad.ksv", texts)
        self.assertIn("shorter than the 4-byte count", texts)
        self.save_as("after_bad")  # the ride loaded before is still there, whole
        self.assertEqual(self.wait_file(self.app / "after_bad.ksv"), recording_bytes(3, RIDE))

        self.load("short.ksv")
        texts = self.answer_box("load_warning_box.png")
        self.assertIn("short.ksv", texts)
        self.assertIn("holds only 2 of the 5 samples", texts)
        self.save_as("after_short")  # what the file lacked is zero, not the earlier ride
        self.assertEqual(self.wait_file(self.app / "after_short.ksv"), recording_bytes(5, RIDE[:2]))
