"""kestrova-cli report --html: one page that carries everything it shows, rendered in a real
browser (headless chromium) and checked on its screenshot. KESTROVA_CLI names the program;
KESTROVA_SHOTS, when set, is the folder that keeps the page and its screenshot for a look."""

import base64
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli_files import CLI, recording_bytes  # noqa: E402

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")

# The window's series colours (red, green, blue), the airtime shade, and the vertical series of a
# second ride in its lighter shade.
VERTICAL, LATERAL, ACCELERATION = (128, 0, 0), (0, 128, 128), (128, 128, 0)
AIRTIME = (210, 230, 245)
VERTICAL_SECOND_RIDE = (185, 115, 115)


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


class ReportPage(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.first = write_recording(self.dir.name, "first_ride.ksv", hills_ride(4.0))
        self.second = write_recording(self.dir.name, "second_ride.ksv",
                                      hills_ride(4.6, start_ms=300))

    def run_cli(self, *args):
        return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=60)

    def make_page(self, *rides):
        page = os.path.join(self.dir.name, "ride report.html")
        out = self.run_cli("report", *rides, "--html", page)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(page, encoding="utf-8") as f:
            return page, f.read()

    def test_the_page_carries_the_figures_and_its_picture(self):
        page, html = self.make_page(self.first, self.second)
        images = re.findall(r'<img [^>]*src="data:image/png;base64,([A-Za-z0-9+/=]+)"', html)
        self.assertEqual(len(images), 1)
        # The graph's 640 x 480 with the annotation's bands above and below.
        width, height = png_size(base64.b64decode(images[0]))
        self.assertEqual(width, 640)
        self.assertGreater(height, 480)
        self.assertIn('width="%d" height="%d"' % (width, height), html)
        # Nothing to fetch: no other source, link, script, stylesheet or address.
        self.assertEqual(len(re.findall(r'(?:src|href)\s*=', html)), 1)
        for pattern in (r"<script", r"<link", r"url\(", r"@import", r"https?:", r"file:"):
            self.assertIsNone(re.search(pattern, html), pattern)
        # The same figures as the text report, one column per ride.
        text = self.run_cli("report", self.first, self.second).stdout
        peak_line = next(line for line in text.splitlines() if line.startswith("peak positive"))
        first_cell, second_cell = re.findall(r"\d+(?:\.\d+)? G at [\d.]+ s", peak_line)
        self.assertRegex(html, r"<th>first_ride\.ksv</th><th>second_ride\.ksv</th>")
        self.assertIn("<th>peak positive vertical G</th><td>%s</td><td>%s</td>"
                      % (first_cell, second_cell), html)

    def test_the_page_renders_in_a_browser(self):
        self.assertIsNotNone(CHROMIUM, "chromium is needed: scripts/install-deps.sh installs it")
        page, _ = self.make_page(self.first, self.second)
        shot = os.path.join(self.dir.name, "page.png")
        profile = os.path.join(self.dir.name, "browser-profile")
        browser = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--screenshot=" + shot, "--window-size=1200,900",
             "file://" + page],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            browser.wait(timeout=120)
        finally:
            if browser.poll() is None:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()
        keep = os.environ.get("KESTROVA_SHOTS")
        if keep:
            os.makedirs(keep, exist_ok=True)
            for path in (page, shot):
                if os.path.exists(path):
                    shutil.copy(path, keep)
        self.assertTrue(os.path.exists(shot), "the browser wrote no screenshot")
        with open(shot, "rb") as f:
            self.assertEqual(png_size(f.read()), (1200, 900))
        counts = colour_counts(shot)
        not_white = sum(n for colour, n in counts.items() if colour != (255, 255, 255))
        self.assertGreater(not_white, 40_000, "the page looks blank")
        for name, colour, least in (("vertical", VERTICAL, 300), ("lateral", LATERAL, 100),
                                    ("acceleration", ACCELERATION, 100),
                                    ("airtime", AIRTIME, 2000),
                                    ("second ride", VERTICAL_SECOND_RIDE, 50)):
            self.assertGreaterEqual(counts.get(colour, 0), least, name)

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
