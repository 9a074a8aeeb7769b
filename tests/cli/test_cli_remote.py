"""kestrova-cli remote, run as a user runs it: received bytes replayed, a live pseudo-terminal pair
made by socat standing in for the remote's serial line, and ports that cannot be opened.
KESTROVA_CLI names the program."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from pty_pair import unread_bytes  # noqa: E402

CLI = os.environ.get("KESTROVA_CLI", "kestrova-cli")
# How long a packet's bytes may take after its first (the decoder's kPacketWaitMs), in seconds.
PACKET_WAIT = 1.0


def read(path):
    with open(path) as f:
        return f.read()


def wait_for(condition, timeout=10.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.02)
    raise AssertionError(f"timed out waiting for {what}")


class RemoteReplay(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def replay(self, data):
        path = os.path.join(self.dir.name, "bytes.bin")
        with open(path, "wb") as f:
            f.write(bytes(data))
        return subprocess.run([CLI, "remote", "--replay", path], capture_output=True, text=True,
                              timeout=30)

    def test_events_in_order_one_per_line(self):
        cases = [
            ("start and stop", [17, 18], "key 17\nkey 18\n"),
            ("nothing", [], ""),
            ("noise that means nothing", [33, 40, 63, 0, 32, 0], ""),
            ("movement with signs", [0x40, 1, 0, 0x43, 0x3F, 0, 0x48, 0, 1],
             "move 1 0\nmove -1 0\nmove 0 -127\n"),
            ("buttons after every packet of the scan", [32, 0x60, 0, 0, 0x50, 0, 5],
             "buttons 6\nbuttons 3\nmove 0 5\n"),
            ("control bytes inside a packet are movement", [0x40, 17, 18], "move 17 18\n"),
            ("a file ending inside a packet", [17, 0x60, 3], "key 17\n"),
        ]
        for what, data, expected in cases:
            with self.subTest(what):
                result = self.replay(data)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, expected)

    def test_long_noise_is_all_read(self):
        data = bytes((i * 37 + 11) % 256 for i in range(200000))
        result = self.replay(data)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        keys = [l for l in lines if l.startswith("key ")]
        self.assertTrue(lines)
        self.assertTrue(all(l.split()[0] in ("key", "buttons", "move") for l in lines))
        self.assertTrue(all(1 <= int(k.split()[1]) <= 31 for k in keys))

    def test_usage_and_unreadable_files(self):
        cases = [
            (["remote"], 1),
            (["remote", "--replay"], 1),
            (["remote", "--bogus", "x"], 1),
            (["remote", "--port", "2"], 1),  # a Windows COM port: kestrova-cli.exe only
            (["remote", "--replay", os.path.join(self.dir.name, "missing.bin")], 2),
            (["remote", "--replay", self.dir.name], 2),
        ]
        for args, status in cases:
            with self.subTest(args=args):
                result = subprocess.run([CLI] + args, capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertIn("kestrova-cli remote:", result.stderr)


@unittest.skipUnless(shutil.which("socat"), "socat is not installed")
class RemoteLive(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.near = os.path.join(self.dir.name, "near")
        self.far = os.path.join(self.dir.name, "far")
        self.socat = subprocess.Popen(
            ["socat", f"pty,raw,echo=0,link={self.near}", f"pty,raw,echo=0,link={self.far}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.socat)
        wait_for(lambda: os.path.exists(self.near) and os.path.exists(self.far), what="pty pair")

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.send_signal(signal.SIGINT)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def listen(self):
        out = open(os.path.join(self.dir.name, "out.txt"), "w+")
        err = open(os.path.join(self.dir.name, "err.txt"), "w+")
        self.addCleanup(out.close)
        self.addCleanup(err.close)
        cli = subprocess.Popen([CLI, "remote", "--device", self.near], stdout=out, stderr=err)
        self.addCleanup(self.stop, cli)
        wait_for(lambda: "open at" in read(err.name), what="the open line")
        return cli, out.name, err.name

    def send(self, data):
        with open(self.far, "wb", buffering=0) as f:
            f.write(bytes(data))

    def wait_until_read(self):
        wait_for(lambda: unread_bytes(self.near, self.far) == 0,
                 what="the program to read the bytes")

    def test_events_as_they_come(self):
        cli, out, err = self.listen()
        self.assertIn(f"{self.near} open at 1200 baud, 7 data bits, no parity, 1 stop bit, "
                      "RTS on, DTR off", read(err))
        self.send([17])
        wait_for(lambda: read(out) == "key 17\n", what="key 17")
        # A packet in two pieces, the second once the first has been read, well within the wait.
        self.send([0x60, 2])
        self.wait_until_read()
        self.send([3, 18])
        wait_for(lambda: read(out) == "key 17\nbuttons 4\nmove 2 3\nkey 18\n",
                 what="the packet and key 18")
        # A packet whose last byte never comes raises nothing; what follows is read afresh. Nothing
        # shows when the packet's wait has run out, so the test lets it run out, counted from when
        # the program had the bytes.
        self.send([0x40, 1])
        self.wait_until_read()
        time.sleep(PACKET_WAIT * 1.5)
        self.send([18])
        wait_for(lambda: read(out).endswith("key 18\nkey 18\n"), what="the late key 18")
        self.assertEqual(read(out), "key 17\nbuttons 4\nmove 2 3\nkey 18\nkey 18\n")
        self.assertIsNone(cli.poll())

    def test_far_end_going_away_ends_with_a_message(self):
        cli, out, err = self.listen()
        self.send([17])
        wait_for(lambda: read(out) == "key 17\n", what="key 17")
        self.stop(self.socat)
        cli.wait(timeout=10)
        self.assertEqual(cli.returncode, 2)
        self.assertIn(self.near, read(err).splitlines()[-1])

    def test_devices_that_cannot_be_opened(self):
        plain = os.path.join(self.dir.name, "plain.txt")
        open(plain, "w").close()
        for path, reason in [(os.path.join(self.dir.name, "ttyUSB9"), "No such file"),
                             (plain, "serial line")]:
            with self.subTest(path=path):
                result = subprocess.run([CLI, "remote", "--device", path], capture_output=True,
                                        text=True, timeout=30)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertIn(path, result.stderr)
                self.assertIn(reason, result.stderr)


if __name__ == "__main__":
    unittest.main()
