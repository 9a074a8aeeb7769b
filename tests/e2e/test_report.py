"""Rides opened the Windows way and the ride page from the window: Kestrova.exe with a recording
file on its command line shows that ride's graph (a bad file gives Load's message and changes
nothing), and Report hands the ride's page to the prefix's .html handler, a stand-in browser: the
page kestrova-cli report --html writes for the same ride, limits, unit and file name, apart from
the line that names the program. Compare, with rides chosen in the Load dialog, hands on the page
kestrova-cli writes for the ride shown and those, lined up the same way."""

import struct
import unittest

import harness
from harness import (MAIN_TITLE, REPORT_BUTTON, Control, dialog_texts, received_page,
                     register_html_handler, wait_for)

FULL_FILE_BYTES = 20_000_024
KPH_BUTTON = 157
COMPARE_BUTTON = 180
LOAD_TITLE = "Load ZIveva File"
VERTICAL_MAX_EDIT = 144
VERTICAL_SERIES = (128, 0, 0)  # the vertical series' colour as the window starts


def as_written_by_the_window(page):
    """The page kestrova-cli wrote, with the line that names the program as the window's."""
    line = b"<p>Written by kestrova-cli "
    assert page.count(line) == 1
    return page.replace(line, b"<p>Written by Kestrova ")


def write_ride(path, count=1500, phase=0.0):
    """A full-length recording of `count` samples, 16 ms apart, that breaks the usual limits."""
    import math
    data = bytearray(struct.pack("<i", count))
    for k in range(count + 1):
        s = k * 0.02 + phase
        data += struct.pack("<iffff", k * 16, 1.0 + 3.0 * math.sin(s), 2.2 * math.cos(s / 3),
                            0.3 * math.sin(s / 2), 40.0 + 15.0 * math.sin(s / 4))
    path.write_bytes(bytes(data) + bytes(FULL_FILE_BYTES - len(data)))
    return path


class Report(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        self.record = register_html_handler(self.session)
        self.processes = []

    def tearDown(self):
        harness.stop_programs(self.session, *self.processes)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 20, "Kestrova to close")

    def start_kestrova(self, *args, name="kestrova"):
        self.processes.append(self.session.start_window_program(
            harness.KESTROVA_EXE, *args, title=MAIN_TITLE, name=name))

    def vertical_pixels(self, name):
        x, y, width, height = self.session.control_rect(MAIN_TITLE, Control.GRAPH)
        shot = self.session.screenshot(name)
        return self.session.pixels(shot, x, y, width, height).count(VERTICAL_SERIES)

    def cli_page(self, *rides_and_options):
        page = self.session.dir / "cli_page.html"
        page.unlink(missing_ok=True)
        status, _, err = self.session.run_windows(
            harness.WINDOWS_BUILD / "tools" / "cli" / "kestrova-cli.exe", "report",
            *rides_and_options, "--html", page.name)
        self.assertEqual(status, 0, err)
        return as_written_by_the_window(page.read_bytes())

    def test_a_ride_on_the_command_line_shows_its_graph_and_report_opens_its_page(self):
        ride = write_ride(self.session.dir / "report ride.ksv")
        self.start_kestrova(ride)
        wait_for(lambda: self.vertical_pixels("command_line_graph.png") > 200, 30,
                 "the ride's vertical series on the graph")
        # The window's own limit and unit: 3.0 G at most, km/h.
        self.session.click_control(MAIN_TITLE, VERTICAL_MAX_EDIT)
        self.session.keys("End")
        self.session.keys("BackSpace")
        self.session.keys("BackSpace")
        harness.subprocess.run(["xdotool", "type", "30"], env=self.session.env, check=True)
        self.session.click_control(MAIN_TITLE, KPH_BUTTON)
        self.session.click_control(MAIN_TITLE, REPORT_BUTTON)
        page = received_page(self.session, self.record)
        self.assertEqual(page, self.session.dir / "report ride.html", "beside the ride's file")
        self.assertTrue(page.read_bytes() == self.cli_page(
            ride.name, "--kph", "--limits", "30,-20,19,-19,20,-20"),
            "the page kestrova-cli writes for the same ride, limits and unit")

    def test_compare_hands_on_the_page_of_the_ride_shown_and_the_chosen_rides(self):
        harness.clear_settings(self.session)  # the window's own limits and unit
        folder = self.session.dir
        monday = write_ride(folder / "monday.ksv")
        write_ride(folder / "tuesday.ksv", phase=0.4)
        write_ride(folder / "friday.ksv", phase=0.8)
        self.start_kestrova(monday)
        wait_for(lambda: self.vertical_pixels("compare_graph.png") > 200, 30,
                 "the ride's vertical series on the graph")
        self.session.click_control(MAIN_TITLE, COMPARE_BUTTON)
        # The dialog's folder first, then both files at once.
        status, out, err = self.session.run_windows("winepath", "-w", folder)
        self.assertEqual(status, 0, err)
        harness.type_into_file_dialog(self.session, LOAD_TITLE, out.strip())
        harness.answer_file_dialog(self.session, LOAD_TITLE, '"tuesday.ksv" "friday.ksv"')
        page = received_page(self.session, self.record)
        self.assertEqual(page.name, "monday + tuesday + friday compared.html")
        self.assertEqual(page.parent.name, "Ride pages")
        self.assertFalse((folder / "monday.html").exists(), "no single ride's page")
        self.assertTrue(page.read_bytes() == self.cli_page(
            "monday.ksv", "tuesday.ksv", "friday.ksv"),
            "the page kestrova-cli writes for the same rides, lined up the same way")

    def test_a_recorded_ride_gets_its_page_in_kestrovas_own_folder(self):
        sim, main = harness.record_demo_ride(self.session, 3, name="report_recorded")
        self.processes += [main, sim]
        self.session.click_control(MAIN_TITLE, REPORT_BUTTON)
        page = received_page(self.session, self.record)
        self.assertEqual(page.parent.name, "Ride pages")
        self.assertEqual(page.parent.parent.name, "Kestrova")
        self.assertEqual(page.name, "unsaved recording.html")
        text = page.read_text(encoding="utf-8")
        self.assertIn("<title>Ride report: unsaved recording</title>", text)
        self.assertIn('id="ride-data"', text)

    def test_a_bad_file_on_the_command_line_says_why_and_leaves_the_graph_empty(self):
        not_a_ride = self.session.dir / "notes.ksv"
        not_a_ride.write_bytes(b"\xff\xff\xff\x7f a shopping list")
        folder = self.session.dir / "a folder.ksv"
        folder.mkdir(exist_ok=True)
        cases = [
            (not_a_ride, "lies outside"),
            (folder, "is a folder, not a recording file"),
            (self.session.dir / "missing.ksv", "not found"),
        ]
        for path, reason in cases:
            with self.subTest(reason):
                self.start_kestrova(path, name="kestrova_bad")
                wait_for(lambda: dialog_texts(self.session, MAIN_TITLE) is not None, 30,
                         "the message")
                text = "\n".join(dialog_texts(self.session, MAIN_TITLE))
                self.assertIn(path.name, text)
                self.assertIn(reason, text.lower() if reason == "not found" else text)
                self.assertIn("unchanged", text)
                self.session.probe("dialog-ok", MAIN_TITLE)
                wait_for(lambda: dialog_texts(self.session, MAIN_TITLE) is None, 20,
                         "the message to close")
                self.assertEqual(self.vertical_pixels("bad_file_graph.png"), 0)
                harness.stop_programs(self.session, *self.processes)
                self.processes.clear()
                wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 20, "Kestrova to close")


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
