"""The graph of a recording made from the demo ride, as the user sees and works it: the picture on
Image1 (background, grid, zero line, limit lines, series), the Y position slider and the "Vert" box
redrawing it, the cursor readout in Edit1, right-click navigation, the "Show" listing, and the
window's picture against kestrova-cli's plot of the same recording saved to a file."""

import re
import struct
import subprocess
import time
import unittest

import harness
from harness import MAIN_TITLE, SIM_TITLE, Control, wait_for

WIDTH, HEIGHT = 640, 480

WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
BLACK = (0, 0, 0)
RED = (255, 0, 0)  # vertical limit lines
LIME = (0, 255, 0)  # lateral limit lines
MAROON = (128, 0, 0)  # vertical series
TEAL = (0, 128, 128)  # lateral series

# The ride: steady 1 G vertical, 0.5 G lateral, 30 mph.
RIDE = [(0, 1.0, 0.5, 0.0, 30), (120000, 1.0, 0.5, 0.0, 30)]
# Columns right of every series (a few seconds at the default 280-second width) and of the grid
# labels at column 0: there a row shows only what lies along it.
PLAIN_COLUMNS = range(100, WIDTH)


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def limit_row(origin, tenths):
    """The row of a limit line: the limit as a 32-bit float, the row computed in double."""
    return int(origin - float32(tenths / 10) * 30)


class Graph(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        session = cls.session = harness.SESSION
        harness.clear_settings(session)
        profile = harness.write_profile(session.dir / "graph_ride.csv", RIDE)
        cls.sim, cls.main = harness.record_demo_ride(session, 4, ("--profile", profile), name="graph")
        # Edit1: the one edit that holds neither a limit number nor the user's address, empty
        # here ("Edit1", or a readout already when the pointer rests over the graph).
        cls.edit1 = cls.find_child("Edit", lambda text: text and not re.fullmatch(r"-?\d+", text))
        cls.label25 = cls.find_child("Static", lambda text: "Estimated Distance" in text)

    @classmethod
    def tearDownClass(cls):
        for process in (cls.main, cls.sim):
            cls.session.stop_program(process)
        wait_for(lambda: not cls.session.window_shown(MAIN_TITLE)
                 and not cls.session.window_shown(SIM_TITLE), 30, "both windows to close")

    # --- reading the window ---------------------------------------------------------------------
    @classmethod
    def find_child(cls, class_name, matches):
        """The index (for probe "text") of the first child of that class whose text matches."""
        for index in range(40):
            status, out = cls.session.probe("text", MAIN_TITLE, class_name, str(index))
            if status != 0:
                return None
            if matches(out[:-1] if out.endswith("\n") else out):
                return index
        return None

    def text(self, class_name, index):
        status, out = self.session.probe("text", MAIN_TITLE, class_name, str(index))
        self.assertEqual(status, 0)
        return out[:-1] if out.endswith("\n") else out

    def graph(self, name):
        """Image1 as shown on the screen: a function (x, y) -> (r, g, b)."""
        x, y, width, height = self.session.control_rect(MAIN_TITLE, Control.GRAPH)
        self.assertEqual((width, height), (WIDTH, HEIGHT))
        shot = self.session.screenshot(name, f"{WIDTH}x{HEIGHT}+{x}+{y}")
        data = subprocess.run(["convert", str(shot), "-depth", "8", "rgb:-"], capture_output=True,
                              check=True).stdout
        self.assertEqual(len(data), WIDTH * HEIGHT * 3)
        return lambda x, y: tuple(data[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3])

    def row_colours(self, px, y):
        return {px(x, y) for x in PLAIN_COLUMNS}

    def colours_near_start(self, px):
        """Colours of the left columns between the series' rows and the zero line."""
        return {px(x, y) for x in range(0, 30) for y in range(280, 330)}

    def wait_row(self, name, y, colour, what):
        wait_for(lambda: self.row_colours(self.graph(name), y) == {colour}, 20, what)

    def click_graph(self, x, y, button):
        self.session.click_control(MAIN_TITLE, Control.GRAPH, at=(x, y), button=button)

    # --- tests, in the order a user works -------------------------------------------------------
    def test_1_picture_has_background_grid_zero_and_limit_lines_and_both_series(self):
        px = self.graph("graph.png")
        origin = 320
        limit_rows = {limit_row(origin, 49): RED, limit_row(origin, -20): RED,
                      limit_row(origin, 19): LIME, limit_row(origin, -19): LIME}
        self.assertEqual(limit_row(origin, 49), 172)
        for y, colour in limit_rows.items():
            self.assertEqual(self.row_colours(px, y), {colour}, f"limit line on row {y}")
        self.assertEqual(self.row_colours(px, origin), {BLACK}, "zero line")
        for k in range(-20, 21):
            y = origin + 30 * k
            if 14 <= y < HEIGHT and y != origin and y not in limit_rows:
                self.assertEqual(self.row_colours(px, y), {SILVER}, f"grid line on row {y}")
        for y in (origin - 15, origin + 15, 100, 450):
            self.assertEqual(self.row_colours(px, y), {WHITE}, f"background on row {y}")
        near_start = self.colours_near_start(px)
        self.assertIn(MAROON, near_start, "the vertical series")
        self.assertIn(TEAL, near_start, "the lateral series")
        # 1 G vertical and 0.5 G lateral: rows 290 and 305 just right of column 0.
        self.assertEqual(px(2, 290), MAROON)
        self.assertEqual(px(2, 305), TEAL)

    def test_2_y_position_slider_moves_the_zero_line(self):
        # A click on the track left of the thumb moves it down by a page of 10 (range 0 .. 500,
        # at 320).
        self.session.click_control(MAIN_TITLE, Control.Y_POSITION, at=(12, 12))
        self.wait_row("y310.png", 310, BLACK, "the zero line on row 310")
        px = self.graph("y310.png")
        self.assertEqual(self.row_colours(px, 320), {WHITE})
        self.assertEqual(self.row_colours(px, limit_row(310, 49)), {RED})
        # And back up, right of the thumb.
        self.session.click_control(MAIN_TITLE, Control.Y_POSITION, at=(200, 12))
        self.wait_row("y320.png", 320, BLACK, "the zero line back on row 320")

    def test_3_vert_box_hides_the_vertical_series_and_its_limits(self):
        self.session.click_in(MAIN_TITLE, Control.VERT)
        self.wait_row("novert.png", 172, WHITE, "the upper vertical limit line to go")
        px = self.graph("novert.png")
        self.assertNotIn(MAROON, self.colours_near_start(px))
        self.assertIn(TEAL, self.colours_near_start(px))
        self.assertEqual(self.row_colours(px, 380), {SILVER}, "the grid under the lower limit")
        self.session.click_in(MAIN_TITLE, Control.VERT)
        self.wait_row("vert.png", 172, RED, "the vertical limit line back")
        self.assertIn(MAROON, self.colours_near_start(self.graph("vert.png")))

    def test_4_mouse_over_the_graph_reads_time_and_value(self):
        # Default scale (280.25 s over 640 columns): column 320 is 2 min 20 s after the first
        # sample; row 290 is 1 G above the zero line.
        gx, gy, _, _ = self.session.control_rect(MAIN_TITLE, Control.GRAPH)
        for x, y, expected in ((320, 290, r" 0: 2:2\d   ,1[.,]0 "),
                               (10, 335, r" 0: 0: [4-7]   ,-0[.,]5 ")):
            subprocess.run(["xdotool", "mousemove", str(gx + x), str(gy + y)], env=self.session.env,
                           check=True)
            wait_for(lambda: re.fullmatch(expected, self.text("Edit", self.edit1)), 10,
                     f"the readout at {x},{y}")

    def test_5_show_lists_every_sample_under_the_four_ranges(self):
        count = self.sample_count()
        self.session.click_in(MAIN_TITLE, Control.SHOW)
        listed = wait_for(lambda: self.list_count() == count + 4 and count + 4, 20,
                          f"{count} samples and 4 range lines in the list")
        self.assertGreater(listed, 100, "a few seconds of samples")

    def test_6_right_click_moves_the_view_to_the_last_sample(self):
        before = self.text("Static", self.label25)
        # The view starts at the first sample, a second or so into the recording.
        self.assertRegex(before, r"^Time  0: 0: ?\d+   Estimated Distance  0[.,]0 $")
        count = self.sample_count()
        self.click_graph(600, 200, 3)  # far beyond the recording's last sample
        after = wait_for(lambda: (t := self.text("Static", self.label25)) != before and t, 10,
                         "Label25 to change")
        match = re.fullmatch(r"Time  0: 0: ?(\d+)   Estimated Distance +(\d+)[.,](\d) ", after)
        self.assertIsNotNone(match, after)
        self.assertGreaterEqual(int(match.group(1)), 2, "seconds into the recording")
        self.assertGreater(int(match.group(2)), 50, "feet at 30 mph")
        self.assertEqual(self.track_bar2()[0], count - 1)
        self.click_graph(0, 200, 1)  # a left click does nothing
        time.sleep(0.5)
        self.assertEqual(self.track_bar2()[0], count - 1)

    def test_7_window_picture_equals_the_plot_of_the_saved_recording(self):
        # The time position back to the start: a page back by a click on its track, then Home.
        self.session.click_control(MAIN_TITLE, Control.TIME_POSITION, at=(12, 12))
        self.session.keys("Home")
        wait_for(lambda: self.track_bar2()[0] == 0, 10, "the time position at the start")
        wait_for(lambda: re.search(r" 0[.,]0 $", self.text("Static", self.label25)), 10,
                 "the redraw at the start")
        saved = self.session.dir / "graph_saved.ksv"
        saved.unlink(missing_ok=True)
        self.session.click_in(MAIN_TITLE, Control.SAVE)
        harness.answer_file_dialog(self.session, "Save ZIveva File",
                                   "Z:" + str(saved).replace("/", "\\"))
        wait_for(lambda: saved.exists() and saved.stat().st_size == 20_000_024, 30,
                 "the recording saved")
        plot = self.session.dir / "graph_plot.png"
        subprocess.run([str(harness.CLI), "plot", str(saved), "--png", str(plot)], check=True)
        window = self.graph("graph_window.png")
        data = subprocess.run(["convert", str(plot), "-depth", "8", "rgb:-"], capture_output=True,
                              check=True).stdout
        # Label25 covers the top rows and the grid labels use another font: compare the rest.
        differing = [(x, y) for y in range(14, HEIGHT) for x in range(40, WIDTH)
                     if window(x, y) != tuple(data[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3])]
        self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ")

    # --- helpers reading counts -----------------------------------------------------------------
    def list_count(self):
        status, out = self.session.probe("list-count", MAIN_TITLE)
        self.assertEqual(status, 0)
        return int(out)

    @classmethod
    def track_bar2(cls):
        """(position, maximum) of the time-position slider."""
        position, _, maximum = harness.trackbar(cls.session, Control.TIME_POSITION)
        return position, maximum

    def sample_count(self):
        """The sample count, as the last redraw set the slider's maximum to it."""
        return self.track_bar2()[1]


if __name__ == "__main__":
    unittest.main()
