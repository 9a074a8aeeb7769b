"""kestrova-cli report's acceptance check and export --filtered, run as a user runs them:
synthetic rides against the published limits and a user's curve file, the filtered series against
scipy's Butterworth filter (Debian's python3-scipy, an independent design and implementation),
and rides that line up by their speed traces. KESTROVA_CLI names the program."""

import math
import os
import sys
import unittest

import numpy
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli_files import CliTestCase  # noqa: E402
from test_cli_report_page import write_recording  # noqa: E402

SOURCE_LINE = ("limits as published in public summaries of ASTM F2291; not a substitute for the "
               "standard")
REST = {"vertical": 1.0, "lateral": 0.0, "acceleration": 0.0}


def strip_times(seconds):
    """Sample times of a recording at the clock's 64 boundaries a second, in ms."""
    return [math.floor(k * 15.625) for k in range(int(seconds * 64) + 1)]


def synthetic_ride(axis, level, hold_s):
    """3 s at rest, a 0.3-s ramp to `level` on `axis`, the level for `hold_s`, 3 s at rest; the
    strip's 0.1-G steps."""
    rows = []
    rest = REST[axis]
    for t in strip_times(6.3 + hold_s):
        s = t / 1000
        v = rest
        if 3 <= s < 3.3:
            v = rest + (level - rest) * (s - 3) / 0.3
        elif 3.3 <= s < 3.3 + hold_s:
            v = level
        values = dict(REST, **{axis: round(v * 10) / 10})
        rows.append((t, values["vertical"], values["lateral"], values["acceleration"], 30.0))
    return rows


def coaster_speed(s):
    """A ride's speed in mph at `s` seconds from its start: the lift, the drop, hills, brakes."""
    if s < 0:
        return 0.0
    if s < 25:
        return min(s, 3) * 2
    if s < 30:
        return 6 + (s - 25) * 10
    if s < 75:
        return 56 - 14 * math.sin((s - 30) / 9 * 2 * math.pi) * (1 - (s - 30) / 90)
    return max(0.0, 56 - (s - 75) * 12)


class CliAcceptance(CliTestCase):

    def test_each_axis_side_passes_or_goes_beyond_with_its_worst_event(self):
        cases = [("vertical", 5.6, 1.5, "+Gz", False), ("vertical", 4.6, 1.5, "+Gz", True),
                 ("vertical", -1.8, 1.5, "-Gz", False), ("lateral", -2.5, 3, "-Gy", False),
                 ("acceleration", 1.8, 3, "+Gx", True)]
        for axis, level, hold, side, passes in cases:
            with self.subTest(axis=axis, level=level):
                rec = write_recording(self.dir.name, "ride.ksv", synthetic_ride(axis, level, hold))
                acceptance = self.report_json(rec)[0]["acceptance"]
                self.assertEqual(acceptance["limits_source"], SOURCE_LINE)
                self.assertIsNone(acceptance["limits_curve_file"])
                sides = {s["side"]: s for s in acceptance["sides"]}
                self.assertEqual(list(sides), ["+Gz", "-Gz", "+Gy", "-Gy", "+Gx", "-Gx"])
                checked = sides[side]
                self.assertEqual(checked["pass"], passes)
                self.assertEqual(acceptance["pass"], passes)
                worst = checked["worst"]
                self.assertEqual(set(worst), {"level_g", "duration_s", "start_s", "limit_g",
                                              "margin_g", "beyond"})
                self.assertEqual(worst["beyond"], not passes)
                self.assertGreaterEqual(worst["duration_s"], 0.2)
                self.assertAlmostEqual(abs(worst["limit_g"] - worst["level_g"]),
                                       abs(worst["margin_g"]), places=3)
                self.assertGreater(checked["events_assessed"], 0)
                text = self.run_cli("report", rec).stdout
                row = next(line for line in text.splitlines() if line.startswith(side + " ("))
                self.assertIn("within the limit" if passes else "BEYOND the limit", row)
                self.assertIn("\nacceptance: " + SOURCE_LINE + "\n", text)

    def test_a_flat_ride_has_no_event_and_no_onset(self):
        rec = write_recording(self.dir.name, "flat.ksv", synthetic_ride("vertical", 1.0, 20))
        acceptance = self.report_json(rec)[0]["acceptance"]
        for side in acceptance["sides"]:
            self.assertIsNone(side["worst"])
            self.assertEqual((side["events_assessed"], side["events_under_0_2_s"]), (0, 0))
        self.assertEqual(acceptance["below_zero"]["total_s"], 0)
        self.assertFalse(acceptance["below_zero"]["highest_restraint_class"])
        self.assertEqual({k: v["g_per_s"] for k, v in acceptance["onset"].items()},
                         {"vertical": 0, "lateral": 0, "acceleration": 0})

    def test_each_stretch_between_holds_is_checked_on_its_own(self):
        # 3 s at 4.5 G is beyond the +Gz curve; a hold of 0.8 s in the middle (no samples, the
        # readings on either side differ) leaves two stretches that each pass.
        whole = synthetic_ride("vertical", 4.5, 3)
        held = [row for row in whole if not 4600 < row[0] < 5400]
        after = next(k for k, row in enumerate(held) if row[0] >= 5400)
        held[after] = (held[after][0], 4.6) + held[after][2:]
        for rows, stretches, passes in ((whole, 1, False), (held, 2, True)):
            with self.subTest(stretches=stretches):
                rec = write_recording(self.dir.name, "ride.ksv", rows)
                ride = self.report_json(rec)[0]
                self.assertEqual(ride["holds"]["count"], stretches - 1)
                self.assertEqual(ride["acceptance"]["stretches"], stretches)
                self.assertEqual(ride["acceptance"]["sides"][0]["pass"], passes)

    def test_a_user_curve_file_replaces_the_curves_it_names(self):
        rec = write_recording(self.dir.name, "ride.ksv", synthetic_ride("vertical", 5.6, 1.5))
        curves = self.path("long-six.csv")
        with open(curves, "w") as f:
            f.write("axis,side,duration_s,g\n# six G for as long as it lasts\nGz,+,0.2,6\n")
        acceptance = self.report_json(rec, "--limits-curve", curves)[0]["acceptance"]
        self.assertTrue(acceptance["pass"])
        self.assertEqual(acceptance["limits_curve_file"], curves)
        sides = {s["side"]: s for s in acceptance["sides"]}
        self.assertEqual(sides["+Gz"]["curve_source"], curves)
        self.assertNotEqual(sides["-Gz"]["curve_source"], curves)
        text = self.run_cli("report", rec, "--limits-curve", curves).stdout
        self.assertIn(curves + " for +Gz; published for the others", text)

    def test_a_bad_curve_file_is_refused_with_its_line(self):
        rec = write_recording(self.dir.name, "ride.ksv", synthetic_ride("vertical", 1.0, 1))
        cases = [("Gz,+,0.2,6\nGz,+,1\n", "line 2: missing column g"),
                 ("# prone\nGx,-,-0.2,-3.5\n", "line 2: negative duration -0.2 s"),
                 ("Gz,+,1,6\nGz,-,1,-2\nGz,+,0.5,5\n",
                  "line 3: durations out of order: 0.5 s after 1 s for +Gz"),
                 ("axis,side,duration_s,g\n", "no curve points")]
        for content, says in cases:
            with self.subTest(says=says):
                curves = self.path("bad.csv")
                with open(curves, "w") as f:
                    f.write(content)
                out = self.run_cli("report", rec, "--limits-curve", curves)
                self.assertEqual(out.returncode, 2)
                self.assertEqual(out.stdout, "")
                self.assertTrue(out.stderr.startswith(
                    "kestrova-cli report: %s: %s" % (curves, says)), out.stderr)
        out = self.run_cli("report", rec, "--limits-curve", self.path("missing.csv"))
        self.assertEqual(out.returncode, 2)
        self.assertIn("missing.csv", out.stderr)

    def test_export_filtered_is_the_strip_resampled_and_filtered_as_scipy_does(self):
        # Uneven sample times (15, 16, 17 ms apart, a 40-ms pause), steps and swings.
        rows, t, k = [], 1000, 0
        while t < 9000:
            s = t / 1000
            rows.append((t, round(1 + 2.5 * math.sin(s * 2.1) + (1.5 if 4 < s < 5 else 0), 1),
                         round(1.2 * math.sin(s * 5.3), 1), round(0.6 * math.cos(s * 0.7), 1),
                         40.0))
            t += 40 if k == 200 else (15, 16, 17)[k % 3]
            k += 1
        rec = write_recording(self.dir.name, "ride.ksv", rows)
        out_csv = self.path("filtered.csv")
        out = self.run_cli("export", rec, "--csv", out_csv, "--filtered")
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(out_csv) as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[0], "time_ms,vertical_g,lateral_g,acceleration_g")
        table = [line.split(",") for line in lines[1:]]
        self.assertEqual([r[0] for r in table[:3]], ["1000.000", "1015.625", "1031.250"])
        times = [float(r[0]) for r in table]
        self.assertEqual(len(times), math.floor((rows[-1][0] - rows[0][0]) / 15.625) + 1)
        b, a = signal.butter(4, 5, fs=64)
        for column, name in enumerate(("vertical", "lateral", "acceleration")):
            # The latest sample at or before each grid time, then the filter from rest.
            held, at = [], 0
            for grid in times:
                while at + 1 < len(rows) and rows[at + 1][0] <= grid:
                    at += 1
                held.append(rows[at][1 + column])
            expected, _ = signal.lfilter(b, a, held, zi=signal.lfilter_zi(b, a) * held[0])
            got = numpy.array([float(r[1 + column]) for r in table])
            self.assertLess(numpy.max(numpy.abs(got - expected)), 1e-5, name)
        # --from and --to pick grid times.
        out = self.run_cli("export", rec, "--csv", out_csv, "--filtered", "--from", "2000",
                           "--to", "2100")
        with open(out_csv) as f:
            picked = [line.split(",")[0] for line in f.read().splitlines()[1:]]
        self.assertEqual(picked, ["2000.000", "2015.625", "2031.250", "2046.875", "2062.500",
                                  "2078.125", "2093.750"])

    def ride_with_speed(self, name, late_s, seconds, speed=coaster_speed):
        rows = [(t, 1.0, 0.0, 0.0, round(speed(t / 1000 - late_s), 1))
                for t in strip_times(seconds)]
        return write_recording(self.dir.name, name, rows)

    def test_later_rides_line_up_with_the_first_by_their_speed(self):
        first = self.ride_with_speed("monday.ksv", 1.0, 90)
        later = self.ride_with_speed("tuesday.ksv", 4.21, 95)
        other = self.ride_with_speed("other.ksv", 0, 80, lambda s: 40 + 20 * math.cos(s / 3))
        rides = self.report_json(first, later, other)
        self.assertEqual(rides[0]["line_up"], {"by": "lead", "align_s": 0})
        shift = rides[1]["line_up"]
        self.assertEqual(shift["by"], "speed")
        self.assertAlmostEqual(shift["speed_shift_s"], 3.21, delta=0.016)
        self.assertAlmostEqual(shift["align_s"], 3.21, delta=0.016)
        self.assertGreater(shift["speed_match_r"], 0.99)
        self.assertEqual(rides[2]["line_up"]["by"], "start")
        self.assertIsNone(rides[2]["line_up"]["speed_shift_s"])
        self.assertEqual(rides[2]["line_up"]["align_s"], 0)
        text = self.run_cli("report", first, later, other).stdout
        row = next(line for line in text.splitlines()
                   if line.startswith("lined up with the first ride"))
        self.assertIn("by speed, shifted by 3.2", row)
        self.assertIn("at its start: no shift within 60 s matches the first ride's speed well",
                      row)
        page = self.path("rides.html")
        self.assertEqual(self.run_cli("report", first, later, "--html", page).returncode, 0)
        with open(page, encoding="utf-8") as f:
            html = f.read()
        self.assertIn("the other rides lined up with it: tuesday.ksv by speed, shifted by 3.2",
                      html)
        # --align-at still decides.
        chosen = self.report_json(first, later, "--html", page, "--align-at", "0,5000")
        self.assertEqual(chosen[1]["line_up"], {"by": "align-at", "align_s": 5})

    def test_the_page_draws_one_chart_per_axis_with_the_source_line(self):
        rec = write_recording(self.dir.name, "ride.ksv", synthetic_ride("vertical", 5.6, 1.5))
        page = self.path("ride.html")
        out = self.run_cli("report", rec, "--html", page)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(page, encoding="utf-8") as f:
            html = f.read()
        self.assertIn('<p class="limits-source">' + SOURCE_LINE, html)
        for axis in ("Gz", "Gy", "Gx"):
            self.assertIn('<svg class="acceptance-chart" data-axis="%s"' % axis, html)
        gz = html[html.index('data-axis="Gz"'):html.index('data-axis="Gy"')]
        self.assertEqual(gz.count('<polyline class="limit"'), 2)
        self.assertGreater(gz.count('class="event beyond" data-side="+Gz"'), 0)
        self.assertIn('fill="#d00000"', gz)
        gy = html[html.index('data-axis="Gy"'):html.index('data-axis="Gx"')]
        self.assertNotIn("beyond", gy)


    def test_the_verdict_judges_each_axis_side_within_at_and_beyond_its_curve(self):
        # Each level is held 3 s, where every published curve is flat: 4.0 G for +Gz and +Gx,
        # 2.0 G either way for Gy, -1.5 G for -Gz and -Gx. At the curve is within it.
        beyond = "beyond the published ride limits: "
        cases = [("vertical", 3.8, True, None), ("vertical", 4.0, True, None),
                 ("vertical", 4.2, False, "vertical 4.2 G into the seat for 2.3 s from 4.0 s, "
                                          "where 4.0 G is the limit for that long"),
                 ("vertical", -1.5, True, None),
                 ("vertical", -1.7, False, "vertical 1.7 G out of the seat for 2.3 s from 4.0 s, "
                                           "where 1.5 G is the limit for that long"),
                 ("lateral", 2.0, True, None),
                 ("lateral", 2.2, False, "lateral 2.2 G to the positive side for 2.5 s from "
                                         "3.8 s, where 2.0 G is the limit for that long"),
                 ("lateral", -2.0, True, None),
                 ("lateral", -2.2, False, "lateral 2.2 G to the negative side for 2.5 s from "
                                          "3.8 s, where 2.0 G is the limit for that long"),
                 ("acceleration", 4.0, True, None),
                 ("acceleration", 4.2, False, "acceleration 4.2 G speeding up for 2.3 s from "
                                              "4.0 s, where 4.0 G is the limit for that long"),
                 ("acceleration", -1.5, True, None),
                 ("acceleration", -1.7, False, "acceleration 1.7 G braking for 2.5 s from 3.8 s, "
                                               "where 1.5 G is the limit for that long")]
        for axis, level, within, breach in cases:
            with self.subTest(axis=axis, level=level):
                rec = write_recording(self.dir.name, "ride.ksv", synthetic_ride(axis, level, 3))
                text = "within the published ride limits" if within else beyond + breach
                self.assert_verdict(rec, within, text)

    def test_a_ride_with_nothing_to_judge_says_why_and_a_curve_file_names_itself(self):
        empty = write_recording(self.dir.name, "empty.ksv", [])
        self.assert_verdict(empty, None, "not judged: the recording holds no samples")
        flat = write_recording(self.dir.name, "flat.ksv", synthetic_ride("vertical", 1.0, 5))
        self.assert_verdict(flat, None, "not judged: no force beyond rest lasted 0.2 s, the "
                                        "shortest the limits cover")
        curves = self.path("tight.csv")
        with open(curves, "w") as f:
            f.write("axis,side,duration_s,g\nGy,+,0.2,1.5\n")
        rec = write_recording(self.dir.name, "ride.ksv", synthetic_ride("lateral", 1.8, 3))
        self.assert_verdict(rec, False, "beyond the limits in " + curves + ": lateral 1.8 G to "
                            "the positive side for 2.5 s from 3.8 s, where 1.5 G is the limit for "
                            "that long", "--limits-curve", curves)
        self.assert_verdict(rec, True, "within the published ride limits")

    def assert_verdict(self, rec, within, text, *options):
        """The ride's verdict is `within` (True, False, None) and reads `text` alike in the JSON,
        the text report (the row right after the recording's) and the page, under its title."""
        self.assertEqual(self.report_json(rec, *options)[0]["verdict"],
                         {"within": within, "text": text})
        lines = self.run_cli("report", rec, *options).stdout.splitlines()
        self.assertTrue(lines[0].startswith("recording "), lines[0])
        self.assertEqual(lines[1].split(None, 1), ["verdict", text])
        page = self.path("ride.html")
        self.assertEqual(self.run_cli("report", rec, *options, "--html", page).returncode, 0)
        with open(page, encoding="utf-8") as f:
            html = f.read()
        kind = {True: "within", False: "beyond", None: "not-judged"}[within]
        escaped = text.replace("&", "&amp;").replace("'", "&#39;")
        self.assertIn("<h1>Ride report</h1>\n<div class=\"verdicts\">\n<p class=\"verdict "
                      + kind + "\">" + escaped + "</p>\n", html)
        self.assertNotIn("<th>verdict</th>", html)

if __name__ == "__main__":
    unittest.main()
