"""kestrova-cli.exe under Wine: remote with the program's own serial port reading a remote on COM2
and on a port numbered from 10 up (socat pseudo-terminal pairs), ports that cannot be opened, and
devices (COM1 on a pseudo-terminal, NUL) refused as input files."""

import unittest

import harness
from harness import wait_for
from serial_line import SerialLine, unmap_com

CLI_EXE = harness.WINDOWS_BUILD / "tools" / "cli" / "kestrova-cli.exe"
SETTINGS = "open at 1200 baud, 7 data bits, no parity, 1 stop bit, RTS on, DTR off"


class RemoteCli(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION

    def test_events_from_a_port_as_they_come(self):
        # COM2 as the window uses it, and a port from 10 up, which opens only by its device path.
        for number in (2, 12):
            with self.subTest(port=number):
                self.listen_to_port(number)

    def listen_to_port(self, number):
        line = SerialLine(self.session, number)
        name = f"cli-remote-{number}"
        out = self.session.dir / f"{name}.out"
        out.unlink(missing_ok=True)
        cli = self.session.start_program(CLI_EXE, "remote", "--port", str(number), name=name)
        try:
            text = lambda: out.read_text().replace("\r", "") if out.exists() else ""
            open_line = f"COM{number} {SETTINGS}"
            wait_for(lambda: open_line in text(), 60, "the open line")
            line.send([17])
            wait_for(lambda: "key 17\n" in text(), 10, "key 17")
            line.send([0x60, 2])
            line.send([3, 18])  # two bytes arriving together: both read, in order
            wait_for(lambda: "key 18\n" in text(), 10, "key 18")
            events = [l for l in text().splitlines() if l != open_line and "Ctrl+C" not in l]
            self.assertEqual(events, ["key 17", "buttons 4", "move 2 3", "key 18"])
            self.assertIsNone(cli.poll())
        finally:
            self.session.stop_program(cli)
            line.close()

    def test_ports_that_cannot_be_opened(self):
        unmap_com(self.session, 2)
        for port in ("2", "10"):
            with self.subTest(port=port):
                status, out, err = self.session.run_windows(CLI_EXE, "remote", "--port", port)
                self.assertEqual(status, 2, err)
                self.assertEqual(out, "")
                self.assertIn(f"cannot open COM{port} (\\\\.\\COM{port})", err)

    def test_devices_are_refused_as_input_files_before_they_are_read(self):
        # COM1 mapped to a pseudo-terminal, as COM2 is for the window: read, it would never end.
        line = SerialLine(self.session, 1)
        curves = self.session.dir / "curves.csv"
        curves.write_text("Gz,+,0.2,6\n")
        try:
            for command in (("info", "COM1"), ("info", "NUL"), ("listing", "nul.ksv"),
                            ("remote", "--replay", "COM1"),
                            ("report", "NUL", "--limits-curve", str(curves)),
                            ("info", "\\\\.\\COM1")):
                with self.subTest(command=command):
                    status, out, err = self.session.run_windows(CLI_EXE, *command, timeout=30)
                    self.assertEqual(status, 2, err)
                    self.assertEqual(out, "")
                    self.assertIn("is not a regular file", err)
        finally:
            line.close()


if __name__ == "__main__":
    unittest.main()
