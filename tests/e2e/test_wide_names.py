"""Names outside the user's code page: a ride in a folder named in letters of no single code page,
its path over 260 characters in Windows form, and a user profile named so (its local application data
moved there, so every kept ride, page and journal has such a name). Kestrova.exe opens the ride
from its command line and shows it, its messages show the name as it is, Report hands the page
beside it to the browser (by its short name, the long one being too long for the shell), and
kestrova-cli.exe, given the same path, reads it and names it whole in its page; a recorded ride is kept in the
profile's folder and its page reaches the browser from there."""

import unittest

import harness
from harness import (MAIN_TITLE, REPORT_BUTTON, Control, dialog_texts, received_page,
                     register_html_handler, reg, trackbar, wait_for)
from test_report import write_ride

FOLDER_NAME = "Ünïcödé 漢字 Рус ελ ride folder"
PROFILE_NAME = "Ünïcödé 漢字 rider"
SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"


def windows_path(unix_path):
    """The path as Windows programs in the prefix name it (Wine's Z: is the Unix root)."""
    return "Z:" + str(unix_path).replace("/", "\\")


class WideNames(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        self.record = register_html_handler(self.session)
        # A short name ends in .HTM, which browsers register too.
        status, out = reg(self.session, "add", r"HKCR\.htm", "/ve", "/d", "htmlfile", "/f")
        self.assertEqual(status, 0, out)
        self.processes = []
        # The profile's local application data, named outside the code page.
        self.local = self.session.prefix / "drive_c" / PROFILE_NAME / "AppData" / "Local"
        self.local.mkdir(parents=True, exist_ok=True)
        status, out = reg(self.session, "add", SHELL_FOLDERS, "/v", "Local AppData", "/t",
                          "REG_EXPAND_SZ", "/d", f"C:\\{PROFILE_NAME}\\AppData\\Local", "/f")
        self.assertEqual(status, 0, out)

    def tearDown(self):
        harness.stop_programs(self.session, *self.processes)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 20, "Kestrova to close")
        reg(self.session, "add", SHELL_FOLDERS, "/v", "Local AppData", "/t", "REG_EXPAND_SZ",
            "/d", r"%USERPROFILE%\AppData\Local", "/f")

    def deep_folder(self):
        folder = self.session.dir / "wide names"
        while len(windows_path(folder)) < 300:
            folder = folder / FOLDER_NAME
        folder.mkdir(parents=True, exist_ok=True)
        return folder

    def test_a_ride_deep_in_a_folder_named_outside_the_code_page(self):
        folder = self.deep_folder()
        ride = write_ride(folder / "été ride.ksv")
        notes = folder / "été notes.ksv"
        notes.write_bytes(b"no recording")
        ride_windows = windows_path(ride)
        self.assertGreater(len(ride_windows), 260)

        # A file that is no recording: the message names it as it is.
        self.processes.append(self.session.start_window_program(
            harness.KESTROVA_EXE, windows_path(notes), title=MAIN_TITLE, name="kestrova_notes"))
        wait_for(lambda: dialog_texts(self.session, MAIN_TITLE), 30, "Load's message")
        text = "\n".join(dialog_texts(self.session, MAIN_TITLE))
        self.assertIn(windows_path(notes), text)
        self.session.probe("dialog-ok", MAIN_TITLE)
        harness.stop_programs(self.session, *self.processes)
        self.processes.clear()
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 20, "Kestrova to close")

        # The ride itself: shown, and its page beside it reaches the browser.
        self.processes.append(self.session.start_window_program(
            harness.KESTROVA_EXE, ride_windows, title=MAIN_TITLE, name="kestrova_wide"))
        wait_for(lambda: trackbar(self.session, Control.TIME_POSITION)[2] > 0, 30,
                 "the ride's graph")
        self.session.click_control(MAIN_TITLE, REPORT_BUTTON)
        page = received_page(self.session, self.record)
        written = folder / "été ride.html"
        self.assertTrue(written.exists(), "the page beside the ride")
        self.assertEqual(page.read_bytes(), written.read_bytes(), "the browser got that page")
        self.assertIsNone(dialog_texts(self.session, MAIN_TITLE), "no message")

        # kestrova-cli.exe takes the same path whole and writes the same page.
        cli_page = folder / "été cli.html"
        status, _, err = self.session.run_windows(
            harness.WINDOWS_BUILD / "tools" / "cli" / "kestrova-cli.exe", "report", ride_windows,
            "--html", windows_path(cli_page))
        self.assertEqual(status, 0, err)
        # Both name the ride by its file's name; the command line's charts by the path it read.
        title = "<title>Ride report: été ride.ksv</title>".encode()
        self.assertIn(title, written.read_bytes())
        self.assertIn(title, cli_page.read_bytes())
        self.assertIn(f"<title>{ride_windows} ".encode(), cli_page.read_bytes())

    def test_a_recorded_ride_is_kept_and_reported_in_a_profile_named_outside_the_code_page(self):
        sim, main = harness.record_demo_ride(self.session, 2, name="wide_profile")
        self.processes += [main, sim]
        kept = self.local / "Kestrova" / "Kept rides"
        self.session.click_control(MAIN_TITLE, REPORT_BUTTON)
        page = received_page(self.session, self.record)
        own = self.local / "Kestrova" / "Ride pages"
        self.assertEqual(page.parent.resolve(), own.resolve(), "the page in the profile's own folder")
        self.assertGreater(len(page.read_bytes()), 1000)
        wait_for(lambda: any(kept.iterdir()), 30, "the unsaved ride kept in the profile's folder")


if __name__ == "__main__":
    unittest.main()
