"""kestrova-cli run as a user or a script runs it: exit statuses, help and messages, what the
subcommands on recording files print, and the files they write (safely, or not at all).
KESTROVA_CLI names the program."""

import json
import os
import resource
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

CLI = os.environ.get("KESTROVA_CLI", "kestrova-cli")
STORE_SLOTS = 1_000_001
FULL_FILE_BYTES = 4 + STORE_SLOTS * 20


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def recording_bytes(count, slots, full=False):
    """A recording file: the count, then the given slots (time, vert, lat, acc, speed)."""
    record = struct.Struct("<iffff")
    data = struct.pack("<i", count) + b"".join(record.pack(*slot) for slot in slots)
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


class CliTestCase(unittest.TestCase):
    """A private folder for the files of each test, and the program run in it."""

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
        return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=120)

    def report_json(self, *args):
        out = self.run_cli("report", *args, "--json")
        self.assertEqual(out.returncode, 0, out.stderr)
        return json.loads(out.stdout)


class CliFileCommands(CliTestCase):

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
        csv, compacted = self.path("short.csv"), self.path("compacted.ksv")
        commands = [("info", rec), ("distance", rec), ("listing", rec),
                    ("export", rec, "--csv", csv), ("compact", rec, compacted),
                    ("plot", rec, "--png", self.path("short.png")),
                    ("report", rec, "--html", self.path("short.html"))]
        for command in commands:
            with self.subTest(command=command[0]):
                out = self.run_cli(*command)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertIn("holds only 2 of the 5 samples", out.stderr)
        # Every command uses the two samples the file holds, none of the zeros it lacks: the
        # distances stop at the second sample (the pending slot repeats it), the export has two
        # rows, and the compacted file reads back as those two samples.
        distances = [f32(float(v)) for v in self.run_cli("distance", rec).stdout.split()]
        self.assertEqual(distances, expected_distances(THREE[:2] + THREE[1:2], 2))
        with open(csv) as f:
            self.assertEqual(len(f.read().splitlines()), 1 + 2)
        self.assertIn("samples: 2\n", self.run_cli("info", compacted).stdout)
        # info counts only the samples the file held and bases its figures on them.
        info = self.run_cli("info", rec).stdout.splitlines()
        self.assertEqual(info[0], "samples: 2 (the file announces 5 but ends early)")
        self.assertEqual(info[1], "duration: 100 ms (first sample at 0 ms, last at 100 ms)")
        self.assertEqual(f32(float(info[6].split()[1])), expected_distances(THREE, 2)[1])
        info = json.loads(self.run_cli("info", rec, "--json").stdout)
        self.assertEqual((info["count"], info["announced_count"], info["duration_ms"]), (2, 5, 100))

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



COMMANDS = ("decode", "listing", "plot", "info", "export", "compact", "distance")


def bmp_bytes(width, height, pixel=b"\0\0\0"):
    """A bottom-up 24-bit BMP, every pixel the same."""
    row = pixel * width + bytes(-3 * width % 4)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(row) * height, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(row) * height, 0, 0, 0, 0)
    return header + info + row * height


class CliCommandLine(CliTestCase):
    """Help, version, messages and exit statuses that a script relies on."""

    def test_every_subcommand_answers_help_with_its_options_and_an_example(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        for command in COMMANDS:
            for args in ((command, "--help"), (command, rec, "-h")):
                with self.subTest(args=args):
                    out = self.run_cli(*args)
                    self.assertEqual((out.returncode, out.stderr), (0, ""))
                    self.assertTrue(out.stdout.startswith(f"usage: kestrova-cli {command} "))
                    self.assertIn("--help", out.stdout)
                    self.assertRegex(out.stdout, rf"examples?:\n  kestrova-cli {command} ")
        plot_help = self.run_cli("plot", "--help").stdout
        for option in ("--png OUT.png", "--time-scale N", "0 .. 200", "--y N", "0xBBGGRR"):
            self.assertIn(option, plot_help)
        self.assertIn("km/h", self.run_cli("info", "--help").stdout)
        self.assertIn("exit status", self.run_cli("decode", "--help").stdout.lower())

    def test_help_counts_and_names_the_channels(self):
        cases = [
            ("plot", "nine colours 0xBBGGRR: series vert, lat, acc; limit lines vert, lat, acc; "
                     "speed series; background; grid (default"),
            ("plot", "comma-separated from vert, lat, acc, spd (default vert,lat)"),
            ("plot", "the six limits in tenths of a G, each -100 .. 100: upper and lower for "
                     "vertical, lateral and acceleration (default the window's 49,-20,19,-19,20,-20)"),
            ("report", "the duration, the top speed, the estimated distance, the highest and lowest "
                       "vertical G, the peak lateral G (its absolute value, with the side as the sign "
                       "of the reading), the highest and lowest acceleration G, the airtime"),
            ("report", "for each of the six limits the total time"),
            ("report", "a peak on its side of 0 G (peak positive or negative vertical G, peak forward "
                       "or backward G) when it lies there in every recording; otherwise it is the "
                       "highest or lowest vertical or acceleration G."),
            ("info", "the ranges of the four channels"),
            ("info", "the four range lines of the listing"),
            ("listing", "The four range lines (vertical, lateral, acceleration, speed)"),
            ("export", "write the samples as CSV: time_ms,vertical_g,lateral_g,acceleration_g,speed,"
                       "distance"),
        ]
        for command, phrase in cases:
            with self.subTest(command=command, phrase=phrase):
                out = self.run_cli(command, "--help")
                self.assertIn(phrase, " ".join(out.stdout.split()))
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        for args, message in (
            (("plot", rec, "--png", self.path("x.png"), "--colors", "1,2"), "--colors needs nine values"),
            (("report", rec, "--limits", "1,2"), "--limits needs six values"),
        ):
            with self.subTest(args=args):
                out = self.run_cli(*args)
                self.assertEqual(out.returncode, 1)
                self.assertIn(message, out.stderr)

    def test_unknown_options_and_missing_values_are_named_on_stderr(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        cases = [
            (("listing", rec, "--bogus"), "unknown option --bogus"),
            (("plot", rec, "--bogus"), "unknown option --bogus"),
            (("plot", rec, "--png"), "--png needs a value"),
            (("plot", rec), "--png OUT.png is required"),
            (("plot", rec, "--png", self.path("x.png"), "--y", "501"), "--y takes a whole number from 0 to 500"),
            (("info", rec, "--kph=yes"), "--kph takes no value"),
            (("info",), "missing REC.ksv"),
            (("info", rec, rec), "too many operands"),
            (("decode", "strip.bmp", "--fields", "1,2,3"), "--fields takes four whole numbers"),
            (("decode", "strip.bmp", "--shunts", "1,2,3"), "--fields takes four whole numbers"),
            (("frobnicate",), "unknown command 'frobnicate'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                out = self.run_cli(*args)
                self.assertEqual(out.returncode, 1)
                self.assertIn(message, out.stderr)
                self.assertEqual(out.stdout, "")
        self.assertFalse(os.path.exists(self.path("x.png")))

    def test_version_and_the_command_list(self):
        out = self.run_cli("--version")
        self.assertEqual(out.returncode, 0)
        self.assertRegex(out.stdout, r"^kestrova-cli \d+\.\d+\.\d+\n$")
        listing = self.run_cli("--help").stdout
        for command in COMMANDS:
            self.assertIn(f"kestrova-cli {command} ", listing)
        self.assertEqual(self.run_cli().returncode, 1)

    def test_an_unreadable_input_is_named_with_the_reason(self):
        os.mkdir(self.path("folder.ksv"))
        os.mkfifo(self.path("pipe.ksv"))  # no writer: opening it would wait for ever
        cases = [(self.path("missing.ksv"), "No such file or directory"),
                 (self.path("folder.ksv"), "is a directory"),
                 (self.path("pipe.ksv"), "is not a regular file"),
                 ("/dev/zero", "is not a regular file"), ("/dev/null", "is not a regular file")]
        for rec, reason in cases:
            for command in (("info", rec), ("listing", rec), ("decode", rec),
                            ("plot", rec, "--png", self.path("p.png"))):
                with self.subTest(command=command[0], reason=reason):
                    out = self.run_cli(*command)
                    self.assertEqual(out.returncode, 2)
                    self.assertIn(f"cannot read {rec}: {reason}", out.stderr)
                    self.assertEqual(out.stdout, "")

    def test_curve_files_and_received_bytes_are_read_from_regular_files_only(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        os.mkfifo(self.path("curves.csv"))
        for command in (("report", rec, "--limits-curve", self.path("curves.csv")),
                        ("remote", "--replay", self.path("curves.csv")),
                        ("remote", "--replay", "/dev/urandom")):
            with self.subTest(command=command):
                out = self.run_cli(*command)
                self.assertEqual(out.returncode, 2)
                self.assertIn(": is not a regular file", out.stderr)
                self.assertEqual(out.stdout, "")

    def test_options_may_come_anywhere_and_double_dash_ends_them(self):
        plain = self.write("three.ksv", recording_bytes(3, THREE))
        dashed = self.write("-three.ksv", recording_bytes(3, THREE))
        metres = self.run_cli("info", plain, "--kph").stdout
        self.assertIn(" metres\n", metres)
        self.assertEqual(self.run_cli("info", "--kph", plain).stdout, metres)
        self.assertEqual(self.run_cli("info", "--kph", "--", dashed).stdout, metres)
        csv = self.path("out.csv")
        self.assertEqual(self.run_cli("export", "--csv=" + csv, "--", dashed).returncode, 0)
        self.assertTrue(os.path.getsize(csv) > 0)

    def test_decode_tells_a_script_when_not_every_readout_read(self):
        black = self.write("black.bmp", bmp_bytes(640, 10))
        out = self.run_cli("decode", black, "--json")
        self.assertEqual(out.returncode, 3, out.stderr)
        self.assertEqual(json.loads(out.stdout)["speed"], 9999)
        out = self.run_cli("decode", black)
        self.assertEqual(out.returncode, 3)
        self.assertIn("not all four readouts read", out.stdout)
        wrong = self.write("small.bmp", bmp_bytes(64, 10))
        self.assertEqual(self.run_cli("decode", wrong).returncode, 2)

    def test_decode_json_keeps_the_keys_and_the_order_that_scripts_read(self):
        black = self.write("black.bmp", bmp_bytes(640, 10))
        out = self.run_cli("decode", black, "--calibrate", "--json")
        self.assertEqual(out.returncode, 3, out.stderr)
        found = json.loads(out.stdout)
        self.assertEqual(list(found), ["vertical", "lateral", "acceleration", "speed",
                                       "speed_trace", "shunts", "list"])
        # Nothing reads on a black strip: each search runs to its end. The positions come speed
        # first, as the calibration numbers them.
        self.assertEqual(found["shunts"], [-1, 601, 634, 667])
        self.assertEqual(found["list"][0], "9999  >   < 199")
        self.assertEqual(len(found["list"]), 201)

    def test_decode_takes_the_fields_by_their_former_option_name_too(self):
        black = self.write("black.bmp", bmp_bytes(640, 10))
        fields = self.run_cli("decode", black, "--fields", "10,20,30,40", "--json")
        former = self.run_cli("decode", black, "--shunts", "10,20,30,40", "--json")
        self.assertEqual((former.returncode, former.stdout), (fields.returncode, fields.stdout))
        self.assertIn("--fields S1,S2,S3,S4", self.run_cli("decode", "--help").stdout)
        self.assertNotIn("--shunts", self.run_cli("decode", "--help").stdout)


def limit_file_size(limit):
    """For subprocess: files may grow only to `limit` bytes; a write beyond fails (EFBIG)."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


class CliOutputs(CliTestCase):
    """Every command that writes a file writes it safely: complete or not at all."""

    def run_cli(self, *args, **kwargs):
        return subprocess.run([CLI, *args], capture_output=True, timeout=60, **kwargs)

    def writers(self, rec):
        """(command name, arguments before the output, arguments after) of each writing command."""
        return (("export", (rec, "--csv"), ()), ("plot", (rec, "--png"), ()),
                ("compact", (rec,), ()))

    def leftovers(self):
        return sorted(n for n in os.listdir(self.dir.name) if n.endswith(".writing"))

    def test_an_output_that_is_an_input_is_refused_and_the_input_kept(self):
        data = recording_bytes(3, THREE)
        rec = self.write("rec.ksv", data)
        os.symlink(rec, self.path("link.ksv"))
        os.link(rec, self.path("hard.ksv"))
        for target in (rec, self.path("link.ksv"), self.path("hard.ksv")):
            for name, before, after in self.writers(rec):
                with self.subTest(command=name, target=os.path.basename(target)):
                    out = self.run_cli(name, *before, target, *after)
                    self.assertEqual(out.returncode, 2)
                    self.assertIn(b"one of the inputs", out.stderr)
                    with open(rec, "rb") as f:
                        self.assertEqual(f.read(), data)
        self.assertTrue(os.path.islink(self.path("link.ksv")))
        self.assertEqual(self.leftovers(), [])

    def test_a_symlink_stays_a_link_and_the_file_it_names_is_written(self):
        rec = self.write("rec.ksv", recording_bytes(3, THREE))
        for name, before, after in self.writers(rec):
            with self.subTest(command=name):
                real = self.write(f"real-{name}", b"old")
                os.chmod(real, 0o600)
                link = self.path(f"link-{name}")
                os.symlink(real, link)
                out = self.run_cli(name, *before, link, *after)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertTrue(os.path.islink(link))
                self.assertGreater(os.path.getsize(real), 3)
                self.assertEqual(stat.S_IMODE(os.stat(real).st_mode), 0o600)
        os.symlink(self.path("nowhere"), self.path("dangling"))
        out = self.run_cli("export", rec, "--csv", self.path("dangling"))
        self.assertEqual(out.returncode, 2)
        self.assertIn(b"does not exist", out.stderr)
        self.assertTrue(os.path.islink(self.path("dangling")))
        self.assertEqual(self.leftovers(), [])

    def test_device_files_are_written_in_place_and_never_replaced(self):
        rec = self.write("rec.ksv", recording_bytes(3, THREE))
        for name, before, after in self.writers(rec):
            with self.subTest(command=name, target="/dev/null"):
                out = self.run_cli(name, *before, "/dev/null", *after)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))
            with self.subTest(command=name, target="/dev/full"):
                out = self.run_cli(name, *before, "/dev/full", *after)
                self.assertEqual(out.returncode, 2)
                self.assertIn(b"cannot write /dev/full: No space left on device", out.stderr)
                self.assertTrue(stat.S_ISCHR(os.stat("/dev/full").st_mode))
        # A pipe is written in place too.
        out = self.run_cli("export", rec, "--csv", "/dev/stdout")
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertTrue(out.stdout.startswith(b"time_ms,"))
        self.assertEqual(out.stdout.count(b"\n"), 4)

    def test_a_failed_write_leaves_the_old_file_and_no_temporary_file(self):
        rec = self.write("rec.ksv", recording_bytes(3, THREE))
        for name, before, after in self.writers(rec):
            with self.subTest(command=name):
                target = self.write(f"old-{name}", b"old contents")
                out = self.run_cli(name, *before, target, *after,
                                   preexec_fn=limit_file_size(100))
                self.assertEqual(out.returncode, 2)
                self.assertIn(f"cannot write {target}: File too large".encode(), out.stderr)
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), b"old contents")
                self.assertEqual(self.leftovers(), [])

    def test_a_directory_or_a_missing_folder_is_refused_by_name(self):
        rec = self.write("rec.ksv", recording_bytes(3, THREE))
        os.mkdir(self.path("folder"))
        for name, before, after in self.writers(rec):
            for target, reason in ((self.path("folder"), b"is a directory"),
                                   (self.path("no/such/out"), b"No such file or directory")):
                with self.subTest(command=name, reason=reason):
                    out = self.run_cli(name, *before, target, *after)
                    self.assertEqual(out.returncode, 2)
                    self.assertIn(b"cannot write " + target.encode() + b": " + reason, out.stderr)
        self.assertTrue(os.path.isdir(self.path("folder")))
        self.assertEqual(os.listdir(self.path("folder")), [])



def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
            assert (depth, colour) == (8, 2)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytes(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = bytes(line)
        rows.append([tuple(prev[x * 3:x * 3 + 3]) for x in range(width)])
    return width, height, rows


def rgb(bbggrr):
    return (bbggrr & 255, (bbggrr >> 8) & 255, bbggrr >> 16)


class CliPlotAndRange(CliTestCase):
    """The pictures and ranges the window cannot give: --size, --fit, --annotate, --from/--to."""

    TOP, BOTTOM = 48, 36  # the annotation's bands above and below the graph

    def ride(self, count=600, step_ms=500):
        slots = [(k * step_ms, 1.0 + (k % 40) / 20, -0.5, 0.3, 40.0 + k % 50) for k in range(count + 1)]
        return self.write("ride.ksv", recording_bytes(count, slots))

    def plot(self, rec, name, *options):
        out = self.run_cli("plot", rec, "--png", self.path(name), *options)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.splitlines(), read_png(self.path(name))

    def test_the_default_picture_is_the_windows_with_or_without_the_new_options(self):
        rec = self.ride()
        _, (width, height, plain) = self.plot(rec, "plain.png")
        self.assertEqual((width, height), (640, 480))
        _, (_, _, sized) = self.plot(rec, "sized.png", "--size", "640x480")
        self.assertEqual(sized, plain)
        _, (width, height, annotated) = self.plot(rec, "annotated.png", "--annotate")
        self.assertEqual((width, height), (640, 480 + self.TOP + self.BOTTOM))
        self.assertEqual(annotated[self.TOP:self.TOP + 480], plain)

    def test_size_gives_a_picture_of_that_size_and_a_wider_one_shows_more_time(self):
        rec = self.ride()
        captions, (width, height, _) = self.plot(rec, "wide.png", "--size", "1280x300")
        self.assertEqual((width, height), (1280, 300))
        self.assertEqual(captions[1], "Time Scale    Graph = 560.50 Seconds")  # twice 280.25
        for bad in ("640", "63x480", "640x4097", "axb", "640x"):
            with self.subTest(size=bad):
                out = self.run_cli("plot", rec, "--png", self.path("x.png"), "--size", bad)
                self.assertEqual(out.returncode, 1)
                self.assertIn("--size takes WIDTHxHEIGHT", out.stderr)

    def test_fit_puts_the_samples_from_the_position_to_the_last_across_the_width(self):
        rec = self.ride(count=600, step_ms=500)  # samples at 0 .. 299.5 s
        for position, span_s in ((0, 299.5), (200, 199.5)):
            with self.subTest(position=position):
                captions, (width, _, rows) = self.plot(rec, "fit.png", "--fit", "--position",
                                                       str(position), "--show", "spd")
                seconds = float(captions[1].split("=")[1].split()[0])
                self.assertAlmostEqual(seconds, span_s, delta=0.01)
                speed = rgb(0xA00000)
                columns = {x for row in rows for x, pixel in enumerate(row) if pixel == speed}
                self.assertIn(width - 1, columns)  # the last sample reaches the right edge
        out = self.run_cli("plot", rec, "--png", self.path("x.png"), "--fit", "--time-scale", "3")
        self.assertEqual(out.returncode, 1)

    def test_annotate_adds_a_legend_of_the_shown_channels_and_a_time_axis(self):
        rec = self.ride()
        _, (_, height, rows) = self.plot(rec, "a.png", "--annotate", "--show", "vert,spd")
        legend = {pixel for row in rows[:self.TOP] for pixel in row}
        self.assertIn(rgb(0x000080), legend)  # vertical series
        self.assertIn(rgb(0xA00000), legend)  # speed series
        self.assertIn(rgb(0x0000FF), legend)  # vertical limit lines
        self.assertNotIn(rgb(0x808000), legend)  # lateral is not shown
        self.assertNotIn(rgb(0x00FF00), legend)
        axis = rows[self.TOP + 480]
        self.assertEqual(set(axis), {(0, 0, 0)})  # the axis line below the graph
        ticks = [x for x, pixel in enumerate(rows[self.TOP + 480 + 3]) if pixel == (0, 0, 0)]
        self.assertGreaterEqual(len(ticks), 3)
        self.assertEqual(height, self.TOP + 480 + self.BOTTOM)

    def test_export_from_to_keeps_only_the_samples_in_the_time_range(self):
        rec = self.write("three.ksv", recording_bytes(3, THREE))
        csv = self.path("range.csv")
        cases = [((), [0, 100, 300]), (("--from", "100"), [100, 300]),
                 (("--to", "100"), [0, 100]), (("--from", "1", "--to", "299"), [100]),
                 (("--from", "301"), []), (("--from=-5", "--to=0"), [0])]
        full = None
        for args, times in cases:
            with self.subTest(args=args):
                out = self.run_cli("export", rec, "--csv", csv, *args)
                self.assertEqual(out.returncode, 0, out.stderr)
                with open(csv) as f:
                    lines = f.read().splitlines()
                self.assertEqual(lines[0], "time_ms,vertical_g,lateral_g,acceleration_g,speed,distance")
                self.assertEqual([int(line.split(",")[0]) for line in lines[1:]], times)
                full = full or {line.split(",")[0]: line for line in lines[1:]}
                for line in lines[1:]:  # each row as in the full export, distance included
                    self.assertEqual(line, full[line.split(",")[0]])
        for args in (("--from", "300", "--to", "100"), ("--from", "1.5"), ("--to", "x")):
            with self.subTest(args=args):
                self.assertEqual(self.run_cli("export", rec, "--csv", csv, *args).returncode, 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
