"""kestrova-cli report --html in a real browser, driven as a rider drives it: Debian's chromium
through chromium-driver and python3-selenium (run with Debian's /usr/bin/python3), headless, the
page opened from file:// with the network off. The chart is drawn (its canvas has the series'
colours), dragging over a range makes that range the shown span, the cursor at a time shows that
sample's values as export --csv writes them, a click on a legend entry hides its series (the lead
ride's vertical takes the airtime shading with it), the legend and the axes name the channels with
their units, a hostile file name is text, a ride with unreadable readings draws with gaps, and the
page fits A4 either way round. No test may leave a console error.

Peak labels that would overlap are moved apart or joined, the acceptance charts are drawn with
the line that says where their limits come from, and each ride's verdict stands under the title,
green within the limits and red beyond them, with that line beside it.

KESTROVA_CLI names the program; KESTROVA_SHOTS, when set, is the folder that keeps the pages, the
screenshots (a 5-minute ride, two overlaid rides, crowded peaks, the acceptance charts) and the
printed PDFs for a look."""

import base64
import csv
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli_files import CLI  # noqa: E402
from test_cli_report_page import (HOSTILE_NAME, HOSTILE_SHOWN, hills_ride,  # noqa: E402
                                  write_recording)

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
SHOTS = os.environ.get("KESTROVA_SHOTS")
WAIT_S = 60

# The window's vertical series colour, and the vertical and lateral of a second ride in lighter
# shades; the shade of the first ride's airtime.
VERTICAL = (128, 0, 0)
VERTICAL_SECOND_RIDE, LATERAL_SECOND_RIDE = (185, 115, 115), (115, 185, 185)
AIRTIME = (210, 230, 245)


def five_minute_ride():
    """A 5-minute ride sampled every 16 ms (18,750 samples): hills, a drop, swings, speed."""
    rows = []
    for k in range(300_000 // 16):
        s = k * 16 / 1000
        vertical = 1 + 2.2 * math.sin(s / 9 * 2 * math.pi) * math.exp(-((s - 150) / 120) ** 2)
        lateral = 1.2 * math.sin(s / 5.5 * 2 * math.pi) if 90 <= s < 200 else 0.0
        acceleration = 0.4 * math.cos(s / 20 * 2 * math.pi)
        speed = 30 + 25 * math.sin(min(s, 280) / 280 * math.pi)
        rows.append((k * 16, vertical, lateral, acceleration, speed))
    return rows


class RidePageInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        profile = os.path.join(cls.dir.name, "browser-profile")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--user-data-dir=" + profile,
                         "--window-size=1400,1000", "--force-device-scale-factor=1"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.service = Service(CHROMEDRIVER)
        cls.driver = webdriver.Chrome(service=cls.service, options=options)
        # No network at all: the page must carry everything.
        cls.driver.execute_cdp_cmd("Network.enable", {})
        cls.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    @classmethod
    def tearDownClass(cls):
        try:
            cls.driver.quit()
        finally:
            process = cls.service.process
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
            cls.dir.cleanup()

    def setUp(self):
        self.first = write_recording(self.dir.name, "first_ride.ksv", hills_ride(4.0))
        self.second = write_recording(self.dir.name, "second_ride.ksv",
                                      hills_ride(4.6, start_ms=300))

    def make_page(self, name, *args):
        page = os.path.join(self.dir.name, name)
        out = subprocess.run([CLI, "report", *args, "--html", page], capture_output=True,
                             timeout=120)
        self.assertEqual(out.returncode, 0, out.stderr)
        return page

    def open_page(self, page):
        self.driver.get("file://" + page)
        WebDriverWait(self.driver, WAIT_S).until(
            lambda d: d.execute_script("return performance.getEntriesByName('chart-ready')"
                                       ".length > 0"))
        self.addCleanup(self.assert_no_console_errors)
        return self.driver.find_element(By.CSS_SELECTOR, ".u-over")

    def assert_no_console_errors(self):
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def keep(self, *paths):
        if not SHOTS:
            return
        os.makedirs(SHOTS, exist_ok=True)
        for path in paths:
            shutil.copy(path, SHOTS)

    def screenshot(self, name):
        path = os.path.join(self.dir.name, name)
        self.driver.save_screenshot(path)
        self.keep(path)

    def chart_colours(self):
        """{(r, g, b): pixels} of the chart's canvas, read from the canvas itself."""
        counts = self.driver.execute_script("""
            const canvas = document.querySelector('.uplot canvas');
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width,
                                                                canvas.height).data;
            const counts = {};
            for (let i = 0; i < pixels.length; i += 4) {
              if (pixels[i + 3] < 255) continue;
              const key = pixels[i] + ',' + pixels[i + 1] + ',' + pixels[i + 2];
              counts[key] = (counts[key] || 0) + 1;
            }
            return counts;""")
        return {tuple(int(v) for v in key.split(",")): n for key, n in counts.items()}

    @staticmethod
    def near(colours, target, tolerance=12):
        """Pixels within `tolerance` of `target` in each of red, green and blue (the lines are
        drawn smoothed)."""
        return sum(n for colour, n in colours.items()
                   if all(abs(a - b) <= tolerance for a, b in zip(colour, target)))

    def shown_span(self):
        text = self.driver.find_element(By.ID, "span").text  # "Shown: 3.000 s to 6.000 s."
        words = text.split()
        return float(words[1]), float(words[4])

    def legend(self):
        """{label: value} of the legend's live values."""
        rows = self.driver.find_elements(By.CSS_SELECTOR, ".u-legend .u-series")
        return {row.find_element(By.CSS_SELECTOR, ".u-label").text:
                row.find_element(By.CSS_SELECTOR, ".u-value").text for row in rows}

    def point_at(self, over, seconds):
        """The mouse offset from the centre of the plotting area for a time."""
        low, high = self.shown_span()
        width = over.size["width"]
        x = (seconds - low) / (high - low) * width
        return round(x - width / 2)

    def test_two_overlaid_rides_are_drawn_zoomed_and_read_under_the_cursor(self):
        page = self.make_page("two rides.html", self.first, self.second)
        over = self.open_page(page)
        self.screenshot("two_rides.png")
        self.keep(page)
        colours = self.chart_colours()
        # The second ride is drawn over the first: the first's vertical shows where they differ.
        for name, colour, least in (("vertical", VERTICAL, 100),
                                    ("second vertical", VERTICAL_SECOND_RIDE, 50),
                                    ("second lateral", LATERAL_SECOND_RIDE, 100)):
            self.assertGreaterEqual(self.near(colours, colour), least, name)
        self.assertEqual(self.shown_span(), (0.0, 29.98))

        # Drag from 5 s to 10 s: that becomes the shown span, to a pixel's time.
        low, high = self.shown_span()
        pixel_s = (high - low) / over.size["width"]
        ActionChains(self.driver).move_to_element_with_offset(over, self.point_at(over, 5), 0) \
            .click_and_hold().move_by_offset(1, 0) \
            .move_to_element_with_offset(over, self.point_at(over, 10), 0).release().perform()
        WebDriverWait(self.driver, WAIT_S).until(lambda d: self.shown_span()[1] < 20)
        low, high = self.shown_span()
        self.assertAlmostEqual(low, 5, delta=2 * pixel_s)
        self.assertAlmostEqual(high, 10, delta=2 * pixel_s)
        self.screenshot("two_rides_zoomed.png")

        # The cursor at 8.02 s shows the first ride's sample there, as export writes it, and the
        # second ride's reading that holds at that moment (its sample of 8.320 s on its own clock).
        ActionChains(self.driver).move_to_element_with_offset(over, self.point_at(over, 8.02), 0) \
            .perform()
        legend = self.legend()
        self.assertEqual(legend["time"], "8.020 s")
        first_row, second_row = self.csv_row(self.first, 8020), self.csv_row(self.second, 8020)
        for channel, column in (("vertical G", "vertical_g"), ("lateral G", "lateral_g"),
                                ("acceleration G", "acceleration_g"), ("speed (mph)", "speed")):
            self.assertEqual(self.f32(legend[channel + " \u2013 first_ride.ksv"]),
                             self.f32(first_row[column]), channel)
            self.assertEqual(self.f32(legend[channel + " \u2013 second_ride.ksv"]),
                             self.f32(second_row[column]), channel)

        # Double-click: the whole ride again.
        ActionChains(self.driver).double_click(over).perform()
        WebDriverWait(self.driver, WAIT_S).until(lambda d: self.shown_span() == (0.0, 29.98))

        # A click on a ride's vertical G in the legend hides it: its colour leaves the canvas and
        # its entry is marked off, and with the first ride's goes the airtime shading; a second
        # click brings it back.
        def entry(label):
            return next(row for row in self.driver.find_elements(By.CSS_SELECTOR,
                                                                 ".u-legend .u-series")
                        if row.text.startswith(label))

        def toggle(row):
            row.find_element(By.CSS_SELECTOR, ".u-label").click()

        self.assertGreaterEqual(self.near(colours, AIRTIME, 2), 10_000)
        second = entry("vertical G \u2013 second_ride.ksv")
        toggle(second)
        self.assertIn("u-off", second.get_attribute("class"))
        self.assertGreaterEqual(self.near(self.chart_colours(), AIRTIME, 2), 10_000)
        toggle(second)
        first = entry("vertical G \u2013 first_ride.ksv")
        toggle(first)
        self.assertIn("u-off", first.get_attribute("class"))
        colours = self.chart_colours()
        self.assertLess(self.near(colours, VERTICAL), 20)
        self.assertGreaterEqual(self.near(colours, VERTICAL_SECOND_RIDE), 50)
        self.assertEqual(self.near(colours, AIRTIME, 2), 0)
        toggle(first)
        colours = self.chart_colours()
        self.assertGreaterEqual(self.near(colours, VERTICAL), 100)
        self.assertGreaterEqual(self.near(colours, AIRTIME, 2), 10_000)

    def test_peak_labels_that_would_overlap_are_moved_apart_or_joined(self):
        # Three rides whose peaks lie almost on each other's, at two widths of the window.
        rides = [self.first, write_recording(self.dir.name, "third_ride.ksv", hills_ride(4.05)),
                 write_recording(self.dir.name, "fourth_ride.ksv", hills_ride(3.95))]
        page = self.make_page("crowded.html", *rides)
        try:
            for width in (1400, 700):
                with self.subTest(width=width):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 1000, "deviceScaleFactor": 1,
                        "mobile": False})
                    self.open_page(page)
                    labels = self.driver.execute_script("return ridePage.labels")
                    peaks = self.driver.execute_script(
                        "return ridePage.data.rides.flatMap((r) => r.peaks.map((p) => p.text))")
                    if width == 700:  # too narrow for every label alone: some are joined
                        self.assertLess(len(labels), len(peaks))
                    for k, a in enumerate(labels):
                        for b in labels[k + 1:]:
                            apart = (a["x"] + a["w"] <= b["x"] or b["x"] + b["w"] <= a["x"] or
                                     a["y"] + a["h"] <= b["y"] or b["y"] + b["h"] <= a["y"])
                            self.assertTrue(apart, (a, b))
                    # Every peak's text stands in a label, alone or joined.
                    shown = " ; ".join(label["text"] for label in labels)
                    for text in peaks:
                        self.assertIn(text, shown)
                    self.screenshot("crowded_peaks_%d.png" % width)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.keep(page)

    def test_the_acceptance_charts_are_drawn_with_the_source_line(self):
        page = self.make_page("acceptance.html", self.first, self.second)
        self.open_page(page)
        source = self.driver.find_element(By.CSS_SELECTOR, "p.limits-source")
        self.assertTrue(source.text.startswith(
            "limits as published in public summaries of ASTM F2291; not a substitute for the "
            "standard"))
        charts = self.driver.find_elements(By.CSS_SELECTOR, "svg.acceptance-chart")
        self.assertEqual([chart.get_attribute("data-axis") for chart in charts],
                         ["Gz", "Gy", "Gx"])
        for chart in charts:
            self.assertGreater(chart.size["width"], 200)
            self.assertGreater(len(chart.find_elements(By.CSS_SELECTOR, "circle")), 0)
        self.driver.execute_script("arguments[0].scrollIntoView()", source)
        self.screenshot("acceptance_charts.png")

    def test_each_rides_verdict_stands_under_the_title_green_or_red(self):
        beyond = write_recording(self.dir.name, "swing.ksv", [
            (t, 1.0, 2.2 if 3000 <= t < 7000 else 0.0, 0.0, 40.0) for t in range(0, 10000, 16)])
        self.open_page(self.make_page("verdicts.html", self.first, beyond))
        title = self.driver.find_element(By.CSS_SELECTOR, "h1")
        verdicts = self.driver.find_elements(By.CSS_SELECTOR, "p.verdict")
        self.assertEqual([v.text.split(": ", 1)[0] for v in verdicts],
                         ["first_ride.ksv", "swing.ksv"])
        self.assertEqual(verdicts[0].text, "first_ride.ksv: within the published ride limits")
        self.assertTrue(verdicts[1].text.startswith(
            "swing.ksv: beyond the published ride limits: lateral 2.2 G to the positive side"))
        source = self.driver.find_element(By.CSS_SELECTOR, "p.verdict-source")
        self.assertTrue(source.text.startswith("limits as published in public summaries"))
        for verdict in verdicts:
            self.assertGreater(verdict.location["y"], title.location["y"])
            self.assertLess(verdict.location["y"], title.location["y"] + 120)
        # Green within, red beyond: the colour's strongest channel.
        colours = [self.driver.execute_script(
            "return getComputedStyle(arguments[0]).color", v) for v in verdicts]
        rgb = [tuple(int(x) for x in c[c.index("(") + 1:c.index(")")].split(",")[:3])
               for c in colours]
        self.assertEqual(max(range(3), key=lambda k: rgb[0][k]), 1, colours)
        self.assertEqual(max(range(3), key=lambda k: rgb[1][k]), 0, colours)
        self.screenshot("verdicts.png")

    def test_the_legend_and_the_axes_name_each_channel_with_its_unit(self):
        for args, speed in (((self.first,), "speed (mph)"),
                            ((self.first, "--kph"), "speed (km/h)")):
            with self.subTest(speed):
                self.open_page(self.make_page("labels.html", *args))
                labels = [row.find_element(By.CSS_SELECTOR, ".u-label").text for row in
                          self.driver.find_elements(By.CSS_SELECTOR, ".u-legend .u-series")]
                self.assertEqual(labels, ["time", "vertical G", "lateral G", "acceleration G",
                                          speed])
                # The axes are drawn on the canvas: their labels as the chart holds them.
                self.assertEqual(self.driver.execute_script(
                    "return ridePage.chart.axes.map((a) => [a.scale, a.side, a.label])"),
                    [["x", 2, "time (s)"], ["g", 3, "G"], ["speed", 1, speed]])

    def csv_row(self, recording, time_ms):
        """The row of export --csv for the sample at `time_ms`, or the one that holds then."""
        out_csv = os.path.join(self.dir.name, "export.csv")
        out = subprocess.run([CLI, "export", recording, "--csv", out_csv], capture_output=True,
                             timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(out_csv, newline="") as f:
            rows = list(csv.DictReader(f))
        first = int(rows[0]["time_ms"])
        align = 0 if recording == self.first else first  # the second ride lines up at its start
        return [row for row in rows if int(row["time_ms"]) - align <= time_ms][-1]

    @staticmethod
    def f32(text):
        return struct.unpack("<f", struct.pack("<f", float(text)))[0]

    def test_a_five_minute_ride_every_sample_drawn(self):
        rec = write_recording(self.dir.name, "five_minutes.ksv", five_minute_ride())
        page = self.make_page("five minutes.html", rec)
        self.open_page(page)
        self.screenshot("five_minute_ride.png")
        self.keep(page)
        self.assertEqual(self.shown_span(), (0.0, 299.984))
        self.assertEqual(self.driver.execute_script(
            "return ridePage.chart.data[0].length"), 18_750)
        colours = self.chart_colours()
        self.assertGreaterEqual(self.near(colours, VERTICAL), 1000)

    def test_a_hostile_file_name_shows_as_written_and_runs_nothing(self):
        path = os.path.join(self.dir.name.encode(), HOSTILE_NAME)
        shutil.copy(self.first.encode(), path)
        page = self.make_page("hostile.html", path)
        self.open_page(page)
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "p.files").text,
                         HOSTILE_SHOWN)
        header = self.driver.find_elements(By.CSS_SELECTOR, "table.figures thead th")[1]
        self.assertEqual(header.text, HOSTILE_SHOWN)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "img"), [])
        self.assertEqual(self.driver.title, "Ride report: " + HOSTILE_SHOWN)

    def test_unreadable_readings_are_gaps_and_an_empty_recording_draws_nothing(self):
        nan, inf = float("nan"), float("inf")
        rows = [(k * 20, 1.0 if k % 7 else nan, inf if k == 3 else 0.0, 0.0, 40.0)
                for k in range(200)]
        odd = write_recording(self.dir.name, "odd.ksv", rows)
        empty = write_recording(self.dir.name, "empty.ksv", [])
        one = write_recording(self.dir.name, "one.ksv", [(500, 1.0, 0, 0, 0)])
        for name, rides in (("odd.html", (odd,)), ("empty.html", (empty, one))):
            with self.subTest(name):
                self.open_page(self.make_page(name, *rides))
                self.assert_no_console_errors()

    def test_the_page_prints_on_a4_either_way_round_with_nothing_cut(self):
        page = self.make_page("print.html", self.first, self.second)
        self.open_page(page)
        # Laid out for print at the width an A4 page leaves inside 12 mm margins (96 px to the
        # inch), nothing may stick out to the side.
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            for name, width_mm in (("portrait", 210), ("landscape", 297)):
                with self.subTest(name):
                    width = round((width_mm - 24) / 25.4 * 96)
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 1000, "deviceScaleFactor": 1, "mobile": False})
                    # The chart takes the new width when the page handles its resize, a moment
                    # after the viewport changed.
                    widest = lambda: self.driver.execute_script(  # noqa: E731
                        "return Math.max(...[...document.querySelectorAll('body *')]"
                        ".map(e => e.getBoundingClientRect().right))")
                    try:
                        WebDriverWait(self.driver, WAIT_S).until(lambda _: widest() <= width + 0.5)
                    except TimeoutException:
                        pass
                    self.assertLessEqual(widest(), width + 0.5)
                    canvas = self.driver.find_element(By.CSS_SELECTOR, ".uplot canvas")
                    self.assertLessEqual(canvas.size["width"], width)
                    self.assertGreater(canvas.size["width"], width * 0.9)
                    pdf = os.path.join(self.dir.name, "ride_page_%s.pdf" % name)
                    with open(pdf, "wb") as f:
                        f.write(base64.b64decode(self.driver.execute_cdp_cmd("Page.printToPDF", {
                            "landscape": name == "landscape", "paperWidth": 8.27,
                            "paperHeight": 11.69, "preferCSSPageSize": True})["data"]))
                    self.keep(pdf)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


if __name__ == "__main__":
    unittest.main()
