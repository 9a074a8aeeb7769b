"""kestrova-cli stream, run as a user runs it, with a receiver on the loopback: one datagram per
sample in order, the stored values and times, gaps shortened at the ride's pace, bad targets
refused. KESTROVA_CLI names the program."""

import json
import os
import re
import socket
import struct
import subprocess
import tempfile
import time
import unittest

CLI = os.environ.get("KESTROVA_CLI", "kestrova-cli")
KEYS = ["timestamp", "speed", "vertical_g", "lateral_g", "acceleration_g"]
DATAGRAM = re.compile(r'\{"timestamp":(-?\d+\.\d{3}),"speed":([^,]+),"vertical_g":([^,]+),'
                      r'"lateral_g":([^,]+),"acceleration_g":([^,]+)\}')


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def write_recording(path, slots):
    """A recording file: the count, the samples (time, vert, lat, acc, speed), a pending slot."""
    record = struct.Struct("<iffff")
    with open(path, "wb") as f:
        f.write(struct.pack("<i", len(slots)))
        for slot in slots + [(0, 0.0, 0.0, 0.0, 0.0)]:
            f.write(record.pack(*slot))


class Receiver:
    """A UDP socket on the loopback that keeps every datagram until the sender has ended."""

    def __init__(self, family=socket.AF_INET, host="127.0.0.1"):
        self.sock = socket.socket(family, socket.SOCK_DGRAM)
        self.sock.bind((host, 0))
        self.port = self.sock.getsockname()[1]

    def run_and_receive(self, args):
        process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        received = []
        self.sock.settimeout(0.05)
        while True:
            try:
                received.append(self.sock.recv(2048))
            except socket.timeout:
                if process.poll() is not None:
                    break
        out, err = process.communicate(timeout=30)
        self.sock.close()
        return process.returncode, out, err, received


class StreamTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.path = os.path.join(self.dir.name, "ride.ksv")

    def check_datagrams(self, received, slots):
        self.assertEqual(len(received), len(slots))
        for datagram, (time_ms, vert, lat, acc, speed) in zip(received, slots):
            text = datagram.decode("ascii")
            match = DATAGRAM.fullmatch(text)
            self.assertIsNotNone(match, text)
            self.assertEqual(list(json.loads(text).keys()), KEYS)
            self.assertEqual(match.group(1), "%d.%03d" % (time_ms // 1000, time_ms % 1000))
            for got, stored in zip(match.groups()[1:], (speed, vert, lat, acc)):
                self.assertEqual(f32(float(got)), f32(stored), text)

    def test_every_sample_once_in_order_with_its_values(self):
        slots = [(k * 16 + k // 4, f32(1 + (k % 50) / 10), f32(-0.1 * (k % 7)), f32(k / 3000),
                  f32(k % 120 + 0.5)) for k in range(20000)]
        write_recording(self.path, slots)
        receiver = Receiver()
        status, out, err, received = receiver.run_and_receive(
            [CLI, "stream", self.path, "--pace", "none", "--to", f"127.0.0.1:{receiver.port}"])
        self.assertEqual(status, 0, err)
        self.assertEqual(out, f"sent 20000 datagrams to 127.0.0.1:{receiver.port}\n")
        self.check_datagrams(received, slots)

    def test_ipv6_and_localhost_targets(self):
        slots = [(0, 1.0, 0.0, 0.0, 10.0), (16, 1.5, 0.5, -0.5, 11.0)]
        write_recording(self.path, slots)
        targets = [(socket.AF_INET, "127.0.0.1", "localhost:{}"), (socket.AF_INET6, "::1", "[::1]:{}")]
        for family, host, target in targets:
            with self.subTest(target):
                try:
                    receiver = Receiver(family, host)
                except OSError:
                    self.skipTest("no IPv6 loopback here")
                status, out, err, received = receiver.run_and_receive(
                    [CLI, "stream", self.path, "--pace", "none", "--to", target.format(receiver.port)])
                self.assertEqual(status, 0, err)
                self.check_datagrams(received, slots)

    def test_at_the_rides_pace_a_long_gap_is_shortened_and_said(self):
        # 3.2 s of ride, 3 s of it one held pause: about 1.2 s at the ride's pace.
        slots = [(0, 1.0, 0.0, 0.0, 10.0), (100, 1.0, 0.0, 0.0, 10.0), (3100, 1.2, 0.0, 0.0, 5.0),
                 (3200, 1.0, 0.0, 0.0, 6.0)]
        write_recording(self.path, slots)
        receiver = Receiver()
        started = time.monotonic()
        status, out, err, received = receiver.run_and_receive(
            [CLI, "stream", self.path, "--to", f"127.0.0.1:{receiver.port}"])
        elapsed = time.monotonic() - started
        self.assertEqual(status, 0, err)
        self.assertEqual(out, "gap of 3.000 s before 3.100 s shortened to 1 s\n"
                              f"sent 4 datagrams to 127.0.0.1:{receiver.port}\n")
        self.check_datagrams(received, slots)
        self.assertGreaterEqual(elapsed, 1.2)
        self.assertLess(elapsed, 3.0)  # the whole gap would have taken 3.2 s

    def test_bad_targets_and_paces_are_refused_and_nothing_sent(self):
        write_recording(self.path, [(0, 1.0, 0.0, 0.0, 10.0)])
        cases = [
            (["--to", "300.1.1.1:9870"], "0 to 255"),
            (["--to", "host:99999"], "1 to 65535"),
            (["--to", ""], "No target"),
            (["--to", "example.org:9870"], "no names"),
            (["--pace", "fast"], "--pace takes real or none"),
        ]
        for args, says in cases:
            with self.subTest(args):
                result = subprocess.run([CLI, "stream", self.path] + args, capture_output=True,
                                        text=True, timeout=30)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertIn(says, result.stderr)

    def test_a_port_nobody_listens_on_is_counted_as_refused(self):
        write_recording(self.path, [(k * 16, 1.0, 0.0, 0.0, 10.0) for k in range(200)])
        unused = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        unused.bind(("127.0.0.1", 0))
        port = unused.getsockname()[1]
        unused.close()
        result = subprocess.run([CLI, "stream", self.path, "--pace", "none", "--to",
                                 f"127.0.0.1:{port}"], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 4, result.stderr)
        match = re.fullmatch(r"sent (\d+) datagrams to 127\.0\.0\.1:\d+, (\d+) refused by the "
                             r"system\n", result.stdout)
        self.assertIsNotNone(match, result.stdout)
        self.assertEqual(int(match.group(1)) + int(match.group(2)), 200)


if __name__ == "__main__":
    unittest.main()
