"""kestrova-cli.exe remote under Wine: the program's own serial port reading a remote on COM2
(a socat pseudo-terminal pair), and ports that cannot be opened."""

import unittest

import harness
from harness import wait_for
from serial_line import SerialLine, unmap_com

CLI_EXE = harness.WIN64_BUILD / "tools" / "cli" / "kestrova-cli.exe"
OPEN_LINE = ("COM2: open at 1200 baud, 7 data bits, no parity, 1 stop bit, RTS on, DTR off")


class RemoteCli(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION

    def test_events_from_com2_as_they_come(self):
        line = SerialLine(self.session)
        self.addCleanup(line.close)
        out = self.session.dir / "cli-remote.out"
        out.unlink(missing_ok=True)
        cli = self.session.start_program(CLI_EXE, "remote", "--port", "2", name="cli-remote")
        self.addCleanup(self.session.stop_program, cli)
        text = lambda: out.read_text().replace("\r", "") if out.exists() else ""
        wait_for(lambda: OPEN_LINE in text(), 60, "the open line")
        line.send([17])
        wait_for(lambda: "key 17\n" in text(), 10, "key 17")
        line.send([0x60, 2])
        line.send([3, 18])  # two bytes arriving together: both read, in order
        wait_for(lambda: "key 18\n" in text(), 10, "key 18")
        events = [l for l in text().splitlines() if l != OPEN_LINE and "Ctrl+C" not in l]
        self.assertEqual(events, ["key 17", "buttons 4", "move 2 3", "key 18"])
        self.assertIsNone(cli.poll())

    def test_ports_that_cannot_be_opened(self):
        unmap_com(self.session, 2)
        for port, name in [("2", "COM2:"), ("10", "COM::")]:
            with self.subTest(port=port):
                status, out, err = self.session.run_windows(CLI_EXE, "remote", "--port", port)
                self.assertEqual(status, 2, err)
                self.assertEqual(out, "")
                self.assertIn(f"cannot open {name} (port {port})", err)


if __name__ == "__main__":
    unittest.main()
