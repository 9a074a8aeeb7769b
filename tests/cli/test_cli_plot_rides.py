"""kestrova-cli plot with several recordings: rides overlaid in one picture, lined up at their
starts or at --align-at, further rides in lighter shades, a legend naming the files.
KESTROVA_CLI names the program."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli_files import CLI  # noqa: E402
from test_cli_report_page import (  # noqa: E402
    colour_counts, hills_ride, png_size, write_recording)

VERTICAL = (128, 0, 0)
VERTICAL_SECOND, VERTICAL_THIRD = (185, 115, 115), (217, 178, 178)
BACKGROUND = (255, 255, 255)


class PlotRides(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        # The same ride recorded three times, starting 0, 2 and 4 s after the recording began.
        self.rides = [write_recording(self.dir.name, "ride%d.ksv" % k,
                                      hills_ride(4.0, start_ms=2000 * k)) for k in range(3)]

    def plot(self, *args):
        png = os.path.join(self.dir.name, "out.png")
        out = subprocess.run([CLI, "plot", *args, "--png", png, "--time-scale", "80"],
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(out.returncode, 0, out.stderr)
        return colour_counts(png), out.stdout

    def test_rides_lie_in_lighter_shades_where_their_alignment_puts_them(self):
        alone, captions_alone = self.plot(self.rides[0])
        self.assertNotIn(VERTICAL_SECOND, alone)
        # Lined up at their starts, identical rides hide under the first: only the legend shows
        # the lighter shades.
        at_starts, captions = self.plot(*self.rides)
        self.assertEqual(captions, captions_alone)  # the captions are the first ride's
        legend_only = at_starts.get(VERTICAL_SECOND, 0)
        self.assertGreater(legend_only, 0)
        self.assertLess(legend_only, 100)
        # Lined up at the recording's own clock, each lies 2 s further right and shows.
        shifted, _ = self.plot(*self.rides, "--align-at", "0,0,0")
        self.assertGreater(shifted.get(VERTICAL_SECOND, 0), legend_only + 200)
        self.assertGreater(shifted.get(VERTICAL_THIRD, 0), 200)
        self.assertGreater(shifted.get(VERTICAL, 0), 200)
        # The legend names the files: text ink (black) beyond what the single picture has.
        self.assertGreater(at_starts.get((0, 0, 0), 0), alone.get((0, 0, 0), 0) + 150)

    def test_fitted_and_annotated_rides(self):
        png = os.path.join(self.dir.name, "annotated.png")
        out = subprocess.run([CLI, "plot", *self.rides, "--png", png, "--fit", "--annotate",
                              "--align-at", "0,0,0"], capture_output=True, text=True, timeout=120)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(png, "rb") as f:
            self.assertEqual(png_size(f.read())[0], 640)
        counts = colour_counts(png)
        for colour in (VERTICAL, VERTICAL_SECOND, VERTICAL_THIRD):
            self.assertGreater(counts.get(colour, 0), 200, colour)

    def test_alignment_and_output_faults(self):
        png = os.path.join(self.dir.name, "out.png")
        cases = [
            (["--align-at", "0,0"], 1, "one time per recording"),
            (["--align-at", "0,x,0"], 1, "--align-at"),
            (["--png", self.rides[2]], 2, "ride2.ksv"),
        ]
        for extra, status, message in cases:
            with self.subTest(extra=extra):
                args = [CLI, "plot", *self.rides, "--png", png, *extra]
                out = subprocess.run(args, capture_output=True, text=True, timeout=120)
                self.assertEqual(out.returncode, status, out.stderr)
                self.assertIn(message, out.stderr)
        self.assertFalse(os.path.exists(png))
        with open(self.rides[2], "rb") as f:
            self.assertEqual(f.read(4), (1500).to_bytes(4, "little"))


if __name__ == "__main__":
    unittest.main()
