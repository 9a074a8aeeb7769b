"""kestrova-cli report --html: one page that carries everything it shows (uPlot, its licence,
the data), its figures, its data written through the JSON writer and its texts escaped, the
recordings that report refuses or warns about, and the page of a recording too long to carry
whole. What the page does in a browser is test_cli_report_page_browser.py's.
KESTROVA_CLI names the program."""

import html as html_module
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli_files import CLI, recording_bytes  # noqa: E402

# A file name that is markup, an entity, both quotes and a byte that is no UTF-8 character.
HOSTILE_NAME = b"<img src=x onerror=alert(1)><script>alert(2) &amp; \"Tom's\" \xc3\xa9\xff.ksv"
HOSTILE_SHOWN = HOSTILE_NAME.decode("utf-8", errors="replace")


def hills_ride(crest, start_ms=0, seconds=30, step_ms=20):
    """A ride with a crest of `crest` G, three airtime hills and a swing from side to side."""
    rows = []
    for k in range(seconds * 1000 // step_ms):
        s = k * step_ms / 1000
        vertical, lateral, acceleration = 1.0, 0.0, 0.0
        if 3 <= s < 6:
            vertical = 1 + (crest - 1) * math.sin((s - 3) / 3 * math.pi)
            acceleration = 0.6 * math.sin((s - 3) / 3 * math.pi)
        elif 6 <= s < 18:
            vertical = 0.9 + 1.4 * math.cos((s - 6) / 4 * 2 * math.pi)
        elif 18 <= s < 26:
            lateral = 1.5 * math.sin((s - 18) / 4 * 2 * math.pi)
        rows.append((start_ms + k * step_ms, vertical, lateral, acceleration, 45.0))
    return rows


def write_recording(folder, name, rows, pending=(0, 0, 0, 0, 0)):
    """A recording file of `rows` (time, vert, lat, acc, speed) and the pending slot; its path."""
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(recording_bytes(len(rows), rows + [pending]))
    return path


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def colour_counts(png_path):
    """{(r, g, b): pixels} of an image, from ImageMagick's histogram."""
    out = subprocess.run(["convert", png_path, "-format", "%c", "histogram:info:-"],
                         capture_output=True, text=True, timeout=60, check=True).stdout
    counts = {}
    for match in re.finditer(r"^\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", out, re.M):
        counts[tuple(int(v) for v in match.groups()[1:4])] = int(match.group(1))
    return counts


def long_ride(samples, step_ms=16):
    """`samples` rows of a ride sampled every `step_ms`, with a crest and a dip every 10 s."""
    return [(k * step_ms, 1 + 2.5 * math.sin(k * step_ms / 10000 * 2 * math.pi),
             0.5 * math.cos(k * step_ms / 7000 * 2 * math.pi), 0.1, 40.0) for k in range(samples)]


def page_data(html):
    """The JSON of the page's data element."""
    found = re.search(r'<script type="application/json" id="ride-data">(.*?)</script>', html, re.S)
    return json.loads(found.group(1))


class ReportPage(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.first = write_recording(self.dir.name, "first_ride.ksv", hills_ride(4.0))
        self.second = write_recording(self.dir.name, "second_ride.ksv",
                                      hills_ride(4.6, start_ms=300))

    def run_cli(self, *args):
        return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=120)

    def make_page(self, *args):
        page = os.path.join(self.dir.name, "ride report.html")
        out = self.run_cli("report", *args, "--html", page)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(page, encoding="utf-8") as f:
            return f.read()

    def test_the_page_carries_its_chart_the_figures_and_uplots_licence(self):
        html = self.make_page(self.first, self.second)
        # Nothing to fetch: no src or href, no link, no url(), no import; only the scripts built in
        # may run.
        for pattern in (r"(?:src|href)\s*=", r"<link", r"url\(", r"@import"):
            self.assertIsNone(re.search(pattern, html), pattern)
        policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', html).group(1)
        self.assertIn("default-src 'none'", policy)
        self.assertEqual(len(re.findall(r"'sha256-[A-Za-z0-9+/=]+'", policy)), 2)
        self.assertEqual(html.count("<script>"), 2)
        # uPlot at the pinned version, with its MIT licence.
        self.assertIn("uPlot (v1.6.32)", html)
        self.assertIn("Permission is hereby granted, free of charge", html)
        self.assertIn("Copyright (c) 2022 Leon Sorokin", html)
        # The footer names the version that --version gives: the project's one version.
        version = self.run_cli("--version").stdout.split()[1]
        self.assertIn(f"<footer>\n<p>Written by kestrova-cli {version}.", html)
        # The same figures as the text report, one column per ride.
        text = self.run_cli("report", self.first, self.second).stdout
        peak_line = next(line for line in text.splitlines() if line.startswith("peak positive"))
        first_cell, second_cell = re.findall(r"\d+(?:\.\d+)? G at [\d.]+ s", peak_line)
        self.assertRegex(html, r"<th>first_ride\.ksv</th><th>second_ride\.ksv</th>")
        self.assertIn("<th>peak positive vertical G</th><td>%s</td><td>%s</td>"
                      % (first_cell, second_cell), html)
        # Every sample of both rides, the second in lighter shades, lined up at the starts.
        data = page_data(html)
        first, second = data["rides"]
        self.assertEqual((first["samples"], len(first["time_ms"]), len(second["vertical"])),
                         (1500, 1500, 1500))
        self.assertEqual((first["align_ms"], second["align_ms"]), (0, 300))
        self.assertEqual(first["colors"][0], "#800000")
        self.assertNotEqual(second["colors"][0], first["colors"][0])
        self.assertEqual([p["text"] for p in first["peaks"] if p["channel"] == 0],
                         [first_cell, "-0.5 G at 8.000 s"])
        self.assertEqual(len(first["airtime"]), 3)
        self.assertEqual([l["value"] for l in data["limits"]], [4.9, -2, 1.9, -1.9, 2, -2])

    def test_align_at_lines_the_rides_up_at_the_moments_given(self):
        data = page_data(self.make_page(self.first, self.second, "--align-at", "4500,4800"))
        self.assertEqual([r["align_ms"] for r in data["rides"]], [4500, 4800])
        for args, message in (((self.first, self.second, "--align-at", "1"), "one time per"),
                              ((self.first, "--align-at", "0"), "--html")):
            out = self.run_cli("report", *args)
            self.assertEqual(out.returncode, 1, out.stderr)
            self.assertIn(message, out.stderr)

    def test_a_hostile_file_name_is_text_in_the_markup_and_the_data(self):
        path = os.path.join(self.dir.name.encode(), HOSTILE_NAME)
        with open(self.first, "rb") as f, open(path, "wb") as out:
            out.write(f.read())
        page = os.path.join(self.dir.name, "page.html")
        out = subprocess.run([CLI, "report", path, "--html", page], capture_output=True,
                             timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(page, "rb") as f:
            raw = f.read()
        html = raw.decode("utf-8")  # the page is UTF-8 throughout
        self.assertNotIn("<img", html)
        self.assertEqual(html.count("<script"), 3)  # the data and the two scripts
        shown = html_module.escape(HOSTILE_SHOWN, quote=True).replace("&#x27;", "&#39;")
        self.assertIn("<th>" + shown + "</th>", html)
        self.assertEqual(page_data(html)["rides"][0]["name"], HOSTILE_SHOWN)

    def test_recordings_that_report_warns_about_or_refuses(self):
        nan, inf = float("nan"), float("inf")
        empty = write_recording(self.dir.name, "empty.ksv", [])
        odd = write_recording(self.dir.name, "odd.ksv", [(0, 1.0, 0, 0, 10), (20, nan, inf, 0, 10),
                                                        (40, -inf, 0.5, nan, 11),
                                                        (60, 1.2, 0, 0, 12)])
        short = os.path.join(self.dir.name, "short.ksv")
        with open(self.first, "rb") as f:
            whole = f.read()
        with open(short, "wb") as f:
            f.write(whole[:4 + 20 * 100 + 7])
        html = self.make_page(empty, odd, short)
        self.assertIn("empty.ksv holds no samples", html)
        self.assertIn("odd.ksv has 4 readings that are not numbers: its lines have gaps there.",
                      html)
        self.assertRegex(html, r"short\.ksv: the file holds only 100 of the 1500")
        rides = page_data(html)["rides"]
        self.assertEqual(rides[0]["time_ms"], [])
        self.assertEqual(rides[1]["vertical"], [1, None, None, 1.2])
        self.assertEqual(rides[1]["acceleration"], [0, 0, None, 0])
        self.assertEqual(len(rides[2]["time_ms"]), 100)
        junk = os.path.join(self.dir.name, "junk.ksv")
        with open(junk, "wb") as f:
            f.write(b"ab")
        page = os.path.join(self.dir.name, "refused.html")
        out = self.run_cli("report", self.first, junk, "--html", page)
        self.assertEqual(out.returncode, 2, out.stderr)
        self.assertFalse(os.path.exists(page))

    def test_a_ride_beyond_200000_samples_is_reduced_and_the_page_says_so(self):
        rows = long_ride(250_000)
        rows[1000] = (rows[1000][0], 7.5, 0, 0.1, 40.0)  # a spike the reduction must keep
        rec = write_recording(self.dir.name, "long.ksv", rows)
        html = self.make_page(rec)
        self.assertIn("long.ksv has 250000 samples, more than the page carries (200000)", html)
        ride = page_data(html)["rides"][0]
        self.assertEqual(ride["reduced_to_columns"], 50000)
        self.assertGreater(len(ride["time_ms"]), 50000)
        self.assertLessEqual(len(ride["time_ms"]), 100000)
        self.assertEqual(max(ride["vertical"]), 7.5)
        self.assertAlmostEqual(min(ride["vertical"]), -1.5, places=3)
        self.assertEqual(ride["time_ms"], sorted(ride["time_ms"]))
        self.assertEqual((ride["time_ms"][0], ride["time_ms"][-1]), (0, 249_999 * 16))

    def test_a_page_never_replaces_a_recording(self):
        out = self.run_cli("report", self.first, "--html", self.first)
        self.assertNotEqual(out.returncode, 0)
        self.assertIn("first_ride.ksv", out.stderr)
        with open(self.first, "rb") as f:
            self.assertEqual(struct.unpack("<i", f.read(4))[0], 1500)
        missing_dir = os.path.join(self.dir.name, "no such folder", "page.html")
        out = self.run_cli("report", self.first, "--html", missing_dir)
        self.assertEqual(out.returncode, 2, out.stderr)
        self.assertFalse(os.path.exists(missing_dir))


if __name__ == "__main__":
    unittest.main()
