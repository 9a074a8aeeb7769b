"""kestrova-cli's subcommands on recording files (info, export, compact, distance), run as a user
runs them: exit statuses, what they print and the files they write. KESTROVA_CLI names the program."""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

CLI = os.environ.get("KESTROVA_CLI", "kestrova-cli")
STORE_SLOTS = 1_000_001
FULL_FILE_BYTES = 4 + STORE_SLOTS * 20


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def recording_bytes(count, slots, full=False):
    """A recording file: the count, then the given slots (time, vert, lat, acc, speed)."""
    data = struct.pack("<i", count)
    for slot in slots:
        data += struct.pack("<iffff", *slot)
    if full:
        data += bytes(FULL_FILE_BYTES - len(data))
    return data


def read_slots(data, first, last):
    return [struct.unpack_from("<iffff", data, 4 + 20 * k) for k in range(first, last + 1)]


# Three samples at 0, 100 and 300 ms with speeds 30, 60 and 0, the pending slot at 400 ms.
THREE = [(0, 1.5, -0.5, 0.25, 30.0), (100, 2.0, 0.75, -0.1, 60.0), (300, -1.0, 0.0, 0.3, 0.0),
         (400, 9.0, 9.0, 9.0, 9.0)]


def expected_distances(slots, count, mph=True):
    factor = f32(0.0014666667) if mph else f32(0.00027777778)
    total, series = 0.0, [0.0]
    for k in range(1, count + 1):
        dt = slots[k][0] - slots[k - 1][0]
        total = f32(total + f32(f32(slots[k - 1][4]) * factor * dt))
        series.append(total)
    return series


class CliFileCommands(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def run_cli(self, *args):
        return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=60)

    def test_info_gives_count_duration_listing_ranges_and_distance_in_either_unit(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE, full=True))
        listing = self.run_cli("listing", rec).stdout.splitlines()[:4]
        for unit_args, unit, distance in (((), "feet", "22"), (("--kph",), "metres", None)):
            with self.subTest(unit=unit):
                out = self.run_cli("info", rec, *unit_args)
                self.assertEqual(out.returncode, 0, out.stderr)
                lines = out.stdout.splitlines()
                self.assertEqual(lines[0], "samples: 3")
                self.assertEqual(lines[1], "duration: 300 ms (first sample at 0 ms, last at 300 ms)")
                self.assertEqual(lines[2:6], listing)
                value, shown_unit = lines[6].split()[1:]
                self.assertEqual(shown_unit, unit)
                self.assertEqual(f32(float(value)),
                                 expected_distances(THREE, 3, unit == "feet")[2])
                if distance:
                    self.assertEqual(value, distance)

    def test_info_json_holds_the_same_facts(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        out = self.run_cli("info", rec, "--json", "--kph")
        self.assertEqual(out.returncode, 0, out.stderr)
        info = json.loads(out.stdout)
        self.assertEqual(info["count"], 3)
        self.assertEqual(info["duration_ms"], 300)
        self.assertEqual(info["distance_unit"], "metres")
        self.assertEqual(f32(info["distance"]), expected_distances(THREE, 3, mph=False)[2])
        self.assertEqual(info["ranges"]["vertical"]["low"], -1.0)
        self.assertEqual(info["ranges"]["vertical"]["high"], 2.0)
        self.assertEqual(f32(info["ranges"]["acceleration"]["low"]), f32(-0.1))
        text = self.run_cli("info", rec).stdout.splitlines()
        self.assertEqual(info["ranges"]["speed"]["line"], text[5])

    def test_export_writes_every_sample_as_stored_with_its_distance(self):
        slots = THREE[:3] + [(400, 0.1, 1e-7, 3.4e38, 1234.5678)]
        slots.append((500, 0, 0, 0, 0))
        rec = self.write("four.ksv", recording_bytes(4, slots))
        csv_path = self.path("out.csv")
        for unit_args, mph in (((), True), (("--kph",), False)):
            with self.subTest(mph=mph):
                out = self.run_cli("export", rec, "--csv", csv_path, *unit_args)
                self.assertEqual(out.returncode, 0, out.stderr)
                with open(csv_path, newline="") as f:
                    lines = f.read().split("\n")
                self.assertEqual(lines[0], "time_ms,vertical_g,lateral_g,acceleration_g,speed,distance")
                self.assertEqual(lines[-1], "")
                rows = [line.split(",") for line in lines[1:-1]]
                self.assertEqual(len(rows), 4)
                distances = expected_distances(slots, 4, mph)
                for k, row in enumerate(rows):
                    self.assertEqual(int(row[0]), slots[k][0])
                    self.assertEqual([f32(float(v)) for v in row[1:5]],
                                     [f32(v) for v in slots[k][1:]])
                    self.assertEqual(f32(float(row[5])), distances[k])
                    self.assertNotIn(" ", ",".join(row))

    def test_distance_prints_entries_zero_to_count_that_read_back_exactly(self):
        slots = [(k * 17, 0, 0, 0, 0.1 * k + 33.3) for k in range(50)]
        rec = self.write("fifty.ksv", recording_bytes(49, slots))
        for unit_args, mph in (((), True), (("--kph",), False)):
            with self.subTest(mph=mph):
                out = self.run_cli("distance", rec, *unit_args)
                self.assertEqual(out.returncode, 0, out.stderr)
                values = [f32(float(line)) for line in out.stdout.splitlines()]
                self.assertEqual(len(values), 50)
                self.assertEqual(values, expected_distances(slots, 49, mph))

    def test_compact_writes_the_compacted_recording_as_a_full_file(self):
        # Vertical 1, 1, 1, 2, 2, 2 and the pending slot 2; a 0 after it.
        verticals = [1, 1, 1, 2, 2, 2, 2]
        slots = [(10 * k, v, 0.5, 0.5, 40.0 + k) for k, v in enumerate(verticals)]
        rec = self.write("runs.ksv", recording_bytes(6, slots))
        out_path = self.path("compact.ksv")
        out = self.run_cli("compact", rec, out_path)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(out_path, "rb") as f:
            data = f.read()
        self.assertEqual(len(data), FULL_FILE_BYTES)
        self.assertEqual(struct.unpack_from("<i", data)[0], 3)
        kept = read_slots(data, 0, 3)
        self.assertEqual([s[0] for s in kept], [0, 20, 30, 60])
        self.assertEqual([s[1] for s in kept], [1, 1, 2, 2])
        self.assertEqual([s[4] for s in kept], [40.0, 42.0, 43.0, 46.0])
        # The file reads back like any other.
        self.assertIn("samples: 3", self.run_cli("info", out_path).stdout)

    def test_a_file_shorter_than_its_count_is_read_as_far_as_it_goes(self):
        rec = self.write("short.ksv", recording_bytes(5, THREE[:2]) + b"\x01\x02")
        for command in (("info",), ("distance",), ("listing",)):
            with self.subTest(command=command[0]):
                out = self.run_cli(*command, rec)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertIn("warning", out.stderr)
        self.assertTrue(self.run_cli("info", rec).stdout.startswith("samples: 5\n"))

    def test_a_file_that_is_no_recording_gets_a_message_and_status_2(self):
        cases = {
            "empty.ksv": b"",
            "three_bytes.ksv": b"\x01\x00\x00",
            "negative.ksv": struct.pack("<i", -1) + bytes(40),
            "too_many.ksv": struct.pack("<i", 1_000_001) + bytes(40),
        }
        paths = [self.write(name, data) for name, data in cases.items()]
        paths.append(self.path("missing.ksv"))
        out_csv = self.path("never.csv")
        for rec in paths:
            for command in (("info", rec), ("distance", rec), ("export", rec, "--csv", out_csv),
                            ("compact", rec, self.path("never.ksv"))):
                with self.subTest(file=os.path.basename(rec), command=command[0]):
                    out = self.run_cli(*command)
                    self.assertEqual(out.returncode, 2)
                    self.assertIn(os.path.basename(rec), out.stderr)
                    self.assertEqual(out.stdout, "")
        self.assertFalse(os.path.exists(out_csv))
        self.assertFalse(os.path.exists(self.path("never.ksv")))

    def test_wrong_arguments_are_usage_errors(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        for args in (("info",), ("info", rec, "--mph"), ("info", rec, rec), ("export", rec),
                     ("export", rec, "--csv"), ("compact", rec), ("distance", rec, "--json")):
            with self.subTest(args=args):
                out = self.run_cli(*args)
                self.assertEqual(out.returncode, 1)
                self.assertIn("usage", out.stderr)

    def test_compact_into_a_folder_that_does_not_exist_fails_with_status_2(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        out = self.run_cli("compact", rec, self.path("no/such/folder/out.ksv"))
        self.assertEqual(out.returncode, 2)
        self.assertIn("cannot write", out.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
