"""kestrova-cli report, run as a rider runs it: the figures of recordings made for the purpose, side
by side as text and as JSON, the options, and the recordings that test the rules.
KESTROVA_CLI names the program."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli_files import CliTestCase  # noqa: E402
from test_cli_report_page import hills_ride, write_recording  # noqa: E402

# Two airtime moments below 0 G: 200 ms from 1.1 s and 300 ms from 1.6 s.
TWO_MOMENTS = [(1000, 1.0, 0, 0, 40), (1100, -0.2, 0, 0, 41), (1200, -0.5, 0, 0, 42),
               (1300, 1.2, 0, 0, 43), (1600, -0.1, 0, 0, 44), (1700, -0.1, 0, 0, 45),
               (1750, -0.3, 0, 0, 46), (1900, 0.0, 0, 0, 47), (2000, 1.0, 0, 0, 48)]
# The same ride with one lateral reading of -1.4 G at 1.7 s.
ONE_PEAK_MORE = [row if row[0] != 1700 else (1700, -0.1, -1.4, 0, 45) for row in TWO_MOMENTS]
# Vertical G above the default 4.9 G for exactly 437 ms (a reading of exactly 4.9 is inside).
LIMIT_HELD = [(0, 1.0, 0, 0, 20), (263, 5.5, 0, 0, 20), (500, 4.95, 0, 0, 20),
              (700, 4.9, 0, 0, 20), (800, 1.0, 0, 0, 20)]


def lateral_ride(hold_ms):
    """16 ms a sample, lateral above the 1.9 G limit for 3.95 s from 30 s; with `hold_ms` the
    recording is held that long after the sample that broke the limit (an automatic pause)."""
    rows = []
    for t in range(0, 60001, 16):
        wave = 0.1 * (t % 160) / 16
        lateral = 2.2 if 30000 <= t < 33950 else wave
        rows.append((t + hold_ms if t > 30000 else t, 1.0 + wave, lateral, 0.1, 40))
    return rows


def constant_ride():
    """16 ms a sample, vertical G at 4.0 G for 2 s from 4 s and changing readings elsewhere."""
    return [(t, 4.0 if 4000 <= t < 6000 else 1.0 + 0.1 * (t % 112) / 16, 0, 0, 40)
            for t in range(0, 10000, 16)]


# The report of test_cli_report_page's hills ride as it was before holds were told apart from
# the rest of a ride: an ordinary ride's figures stay as they were.
HILLS_REPORT = """\
samples                        1500
duration                       29.980 s
top speed                      45 mph at 0.000 s
estimated distance             1978.6 feet
peak positive vertical G       4 G at 4.500 s
peak negative vertical G       -0.5 G at 8.000 s
peak lateral G                 1.5 G (positive) at 19.000 s
peak forward G                 0.6 G at 4.500 s
lowest acceleration G          0 G at 0.000 s
airtime (vertical below 0 G)   3.300 s
  airtime moments              3
  longest airtime              1.100 s from 7.460 s
vertical above 4.9 G           0.000 s
  longest                      -
vertical below -2 G            0.000 s
  longest                      -
lateral above 1.9 G            0.000 s
  longest                      -
lateral below -1.9 G           0.000 s
  longest                      -
acceleration above 2 G         0.000 s
  longest                      -
acceleration below -2 G        0.000 s
  longest                      -
unreadable values              0
"""

KEYS = {
    "top_speed": {"value", "time_s"},
    "distance": {"value", "unit"},
    "vertical": {"max", "max_time_s", "min", "min_time_s"},
    "lateral": {"max_abs", "time_s"},
    "acceleration": {"max", "max_time_s", "min", "min_time_s"},
    "airtime": {"threshold", "total_s", "moments", "longest_s", "longest_start_s"},
}
LIMIT_KEYS = {"channel", "bound", "value", "total_s", "longest_s"}


class CliReport(CliTestCase):

    def recording(self, name, rows):
        # The pending slot holds a reading that was never a sample: it must change nothing.
        return write_recording(self.dir.name, name, rows, pending=(99999, -9.0, 9.0, 9.0, 999.0))


    def test_two_rides_read_side_by_side_and_differ_in_one_peak(self):
        a = self.recording("first.ksv", TWO_MOMENTS)
        b = self.recording("second.ksv", ONE_PEAK_MORE)
        out = self.run_cli("report", a, b)
        self.assertEqual(out.returncode, 0, out.stderr)
        # The table, then the lines that say where the acceptance limits come from and what an
        # event is.
        lines = out.stdout.splitlines()
        self.assertEqual(lines[-2], "acceptance: limits as published in public summaries of "
                                    "ASTM F2291; not a substitute for the standard")
        self.assertTrue(lines[-1].startswith("acceptance events: an event is a force held"))
        lines = lines[:-2]
        header = lines[0]
        second_column = header.index(b)
        self.assertLess(header.index(a), second_column)
        rows = {}
        for line in lines:
            label = line[:header.index(a)].strip()
            left, right = line[header.index(a):second_column].strip(), line[second_column:]
            rows.setdefault(label, (left, right))
            self.assertTrue(line[second_column - 1] == " ", line)
        # Of the figures before the rides' lining up and their acceptance check.
        labels = list(rows)
        figures = labels[:labels.index("lined up with the first ride")]
        differing = [label for label in figures
                     if rows[label][0] != rows[label][1] and label != "recording"]
        self.assertEqual(differing, ["peak lateral G"])
        self.assertEqual(rows["peak lateral G"], ("0 G at 1.000 s", "1.4 G (negative) at 1.700 s"))
        self.assertEqual(rows["airtime (vertical below 0 G)"][0], "0.500 s")
        self.assertEqual(rows["airtime moments"][0], "2")
        self.assertEqual(rows["longest airtime"][0], "0.300 s from 1.600 s")
        self.assertEqual(rows["duration"][0], "1.000 s")
        self.assertEqual(rows["top speed"][0], "48 mph at 2.000 s")

    def test_json_has_one_object_per_recording_with_numbers_as_numbers(self):
        a = self.recording("first.ksv", TWO_MOMENTS)
        b = self.recording("second.ksv", ONE_PEAK_MORE)
        rides = self.report_json(a, b, "--kph")
        self.assertEqual([r["file"] for r in rides], [a, b])
        for ride in rides:
            for key, inner in KEYS.items():
                self.assertLessEqual(inner, set(ride[key]), key)
            self.assertEqual(len(ride["limits"]), 6)
            for limit in ride["limits"]:
                self.assertLessEqual(LIMIT_KEYS, set(limit))
        first = rides[0]
        self.assertEqual(first["samples"], 9)
        self.assertEqual(first["duration_s"], 1.0)
        self.assertEqual(first["top_speed"], {"value": 48, "time_s": 2.0, "unit": "km/h"})
        self.assertEqual(first["distance"]["unit"], "metres")
        self.assertIsInstance(first["distance"]["value"], float)
        self.assertEqual(first["vertical"], {"max": 1.2, "max_time_s": 1.3, "min": -0.5,
                                             "min_time_s": 1.2})
        self.assertEqual(first["airtime"], {"threshold": 0, "total_s": 0.5, "moments": 2,
                                            "longest_s": 0.3, "longest_start_s": 1.6})
        self.assertEqual(rides[1]["lateral"], {"max_abs": 1.4, "time_s": 1.7, "side": "negative"})
        self.assertEqual([(l["channel"], l["bound"], l["value"]) for l in first["limits"]],
                         [("vertical", "max", 4.9), ("vertical", "min", -2),
                          ("lateral", "max", 1.9), ("lateral", "min", -1.9),
                          ("acceleration", "max", 2), ("acceleration", "min", -2)])

    def test_a_limit_held_for_437_ms(self):
        rec = self.recording("held.ksv", LIMIT_HELD)
        vertical_max = self.report_json(rec)[0]["limits"][0]
        self.assertEqual((vertical_max["total_s"], vertical_max["longest_s"]), (0.437, 0.437))
        self.assertEqual(vertical_max["longest_start_s"], 0.263)
        # Limits in tenths as the window takes them: 5.0 G leaves only the 5.5 G reading beyond.
        limits = self.report_json(rec, "--limits", "50,-20,19,-19,20,-20")[0]["limits"]
        self.assertEqual((limits[0]["value"], limits[0]["total_s"]), (5, 0.237))

    def test_airtime_threshold(self):
        rec = self.recording("first.ksv", TWO_MOMENTS)
        for below, total, moments in (("-0.25", 0.25, 2), ("0.05", 0.6, 2), ("5", 1.0, 1),
                                      ("-3", 0, 0)):
            with self.subTest(below=below):
                air = self.report_json(rec, "--airtime-below", below)[0]["airtime"]
                self.assertEqual((air["threshold"], air["total_s"], air["moments"]),
                                 (float(below), total, moments))

    def test_edge_recordings(self):
        nan, inf = float("nan"), float("inf")
        cases = {
            "empty": ([], 0, 0.0),
            "one sample": ([(1234, -0.5, 0.25, 0.0, 12.0)], 1, 0.0),
            "repeated times": ([(0, 1, 0, 0, 10), (100, 2, 0, 0, 10), (100, 3, 0, 0, 10),
                                (150, 1, 0, 0, 10)], 4, 0.15),
            "backwards": ([(0, 1, 0, 0, 10), (500, 2, 0, 0, 10), (200, 3, 0, 0, 10),
                           (300, 1, 0, 0, 10)], 4, 0.6),
            "unreadable": ([(0, nan, inf, -inf, 10), (100, 1.5, -0.5, 0.25, inf),
                            (200, inf, nan, 0.5, 40)], 3, 0.2),
        }
        for name, (rows, samples, duration) in cases.items():
            with self.subTest(name):
                rec = self.recording(name.replace(" ", "_") + ".ksv", rows)
                text = self.run_cli("report", rec)
                self.assertEqual(text.returncode, 0, text.stderr)
                figures = text.stdout.replace(rec, "")
                self.assertNotIn("nan", figures)
                self.assertNotIn("inf", figures)
                ride = self.report_json(rec)[0]
                self.assertEqual((ride["samples"], ride["duration_s"]), (samples, duration))
                if name == "empty":
                    self.assertIsNone(ride["top_speed"]["value"])
                    self.assertIsNone(ride["vertical"]["max_time_s"])
                    self.assertIsNone(ride["distance"]["value"])
                if name == "one sample":
                    self.assertEqual(ride["vertical"]["min_time_s"], 1.234)
                    self.assertEqual(ride["airtime"]["moments"], 1)
                    self.assertEqual(ride["airtime"]["total_s"], 0)
                if name == "backwards":
                    self.assertEqual(ride["times_backwards"], 1)
                if name == "unreadable":
                    self.assertEqual(ride["unreadable"]["total"], 6)
                    self.assertEqual((ride["vertical"]["max"], ride["vertical"]["max_time_s"]),
                                     (1.5, 0.1))
                    self.assertEqual(ride["lateral"]["max_abs"], 0.5)
                    self.assertEqual(ride["top_speed"]["value"], 40)
                    self.assertIsNone(ride["distance"]["value"])
                    self.assertEqual(ride["limits"][0]["total_s"], 0)

    def test_holds_and_gaps_are_no_ride_time_and_a_held_value_is(self):
        held = self.recording("held.ksv", lateral_ride(50000))
        constant = self.recording("constant.ksv", constant_ride())
        compacted = os.path.join(self.dir.name, "compacted.ksv")
        out = self.run_cli("compact", constant, compacted)
        self.assertEqual(out.returncode, 0, out.stderr)
        # (recording, limits, the limit looked at, its time beyond, duration, holds, held)
        cases = [
            (self.recording("ride.ksv", lateral_ride(0)), [], 2, 3.952, 60, 0, 0),
            (held, [], 2, 3.936, 59.984, 1, 50.016),
            (compacted, ["--limits", "39,-20,19,-19,20,-20"], 0, 2, 9.984, 0, 0),
        ]
        for rec, limits, limit, beyond_s, duration_s, holds, held_s in cases:
            with self.subTest(rec=os.path.basename(rec)):
                ride = self.report_json(rec, *limits)[0]
                self.assertEqual(ride["limits"][limit]["total_s"], beyond_s)
                self.assertEqual(ride["duration_s"], duration_s)
                self.assertEqual(ride["holds"], {"count": holds, "total_s": held_s})
        text = self.run_cli("report", held).stdout
        self.assertIn("\nholds and gaps                 1 (50.016 s in all)\n", text)
        self.assertIn("\nlateral above 1.9 G            3.936 s\n", text)
        page = os.path.join(self.dir.name, "held.html")
        self.assertEqual(self.run_cli("report", held, "--html", page).returncode, 0)
        with open(page, encoding="utf-8") as f:
            self.assertIn("<tr><th>holds and gaps</th><td>1 (50.016 s in all)</td></tr>", f.read())

        ordinary = write_recording(self.dir.name, "hills.ksv", hills_ride(4.0))
        out = self.run_cli("report", ordinary)
        self.assertEqual(out.returncode, 0, out.stderr)
        # The verdict, then the ride report's figures, before the acceptance check's rows.
        recording, verdict, report = out.stdout.split("\n", 2)
        self.assertEqual(verdict, "verdict                        within the published ride limits")
        self.assertEqual(report[:report.index("\nacceptance limits ") + 1], HILLS_REPORT)
        help_text = " ".join(self.run_cli("report", "--help").stdout.split())
        self.assertIn("A hold or gap is an interval of more than 500 ms between two consecutive "
                      "samples in which nothing was recorded", help_text)
        self.assertIn("no three samples in a row with the same G readings", help_text)

    def test_help_says_that_samples_hold_until_the_next(self):
        out = self.run_cli("report", "--help")
        self.assertEqual(out.returncode, 0, out.stderr)
        help_text = " ".join(out.stdout.split())
        self.assertIn("A sample's reading holds until the next sample", help_text)
        self.assertIn("the last sample lasts nothing", help_text)
        for option in ("--kph", "--json", "--airtime-below G", "--limits LIST", "--html OUT.html"):
            self.assertIn(option, out.stdout)

    def test_usage_errors_and_files_that_are_no_recording(self):
        rec = self.recording("first.ksv", TWO_MOMENTS)
        junk = os.path.join(self.dir.name, "junk.ksv")
        with open(junk, "wb") as f:
            f.write(b"ab")
        cases = [
            (("report",), 1, "missing REC.ksv"),
            (("report", rec, "--limits", "49,-20,19"), 1, "--limits"),
            (("report", rec, "--limits", "49,-20,19,-19,20,-200"), 1, "--limits"),
            (("report", rec, "--airtime-below", "nan"), 1, "--airtime-below"),
            (("report", rec, "--airtime-below"), 1, "--airtime-below"),
            (("report", rec, "--bogus"), 1, "--bogus"),
            (("report", rec, junk), 2, "junk.ksv"),
            (("report", os.path.join(self.dir.name, "missing.ksv")), 2, "missing.ksv"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args[1:]):
                out = self.run_cli(*args)
                self.assertEqual(out.returncode, status, out.stderr)
                self.assertIn(message, out.stderr)
                self.assertEqual(out.stdout, "")


if __name__ == "__main__":
    unittest.main()
