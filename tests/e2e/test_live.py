"""The ride while it happens, through the real program: the live panel opened by its button and by
Ctrl+Alt+L without taking the foreground, showing the last stored sample and opening where it was
left; the live stream received by a Python socket on 127.0.0.1 while the demo simulator plays a
ride, every stored sample once with its values; bad targets refused in the panel; a target nobody
listens on leaving the recording whole."""

import json
import shutil
import socket
import struct
import subprocess
import threading
import unittest

import harness
from harness import MAIN_TITLE, SETTINGS_KEY, SIM_TITLE, reg, wait_for

LIVE_TITLE = "Kestrova Live"
LIVE_BUTTON = 179  # Kestrova's Live button, by its control id
VIEW_CLASS = "KestrovaLiveView"
KEYS = ["timestamp", "speed", "vertical_g", "lateral_g", "acceleration_g"]
RIDE_SECONDS = 3


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def kept_samples(session):
    """The samples of the one ride kept at Stop (Optimize Data is off: all that were stored)."""
    folder = harness.kept_rides_folder(session)
    kept, = wait_for(lambda: sorted(folder.glob("*.ksv")) or None, 30, "the kept ride")
    data = kept.read_bytes()
    count, = struct.unpack_from("<i", data)
    return [struct.unpack_from("<iffff", data, 4 + 20 * i) for i in range(count)]


class Receiver:
    """Every datagram that reaches a UDP socket on 127.0.0.1, read on a thread of its own."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(0.1)
        self.port = self.sock.getsockname()[1]
        self.datagrams = []
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopping:
            try:
                self.datagrams.append(self.sock.recv(4096))
            except socket.timeout:
                continue

    def close(self):
        self.stopping = True
        self.thread.join(timeout=5)
        self.sock.close()


class Live(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        harness.clear_settings(self.session)
        shutil.rmtree(harness.kept_rides_folder(self.session), ignore_errors=True)
        self.processes = []

    def tearDown(self):
        harness.stop_programs(self.session, *self.processes)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 20, "Kestrova to close")

    def set_stream(self, on, target):
        for name, value in (("LiveStream", "1" if on else "0"), ("LiveStreamTarget", target)):
            status, _ = reg(self.session, "add", SETTINGS_KEY, "/v", name, "/t", "REG_SZ", "/d",
                            value, "/f")
            self.assertEqual(status, 0)

    def start_kestrova(self, name="kestrova"):
        process = self.session.start_window_program(harness.KESTROVA_EXE, title=MAIN_TITLE,
                                                    name=name)
        self.processes.append(process)
        return process

    def close_kestrova(self, process):
        self.session.probe("close", MAIN_TITLE)
        wait_for(lambda: process.poll() is not None, 30, "Kestrova to end")
        self.processes = [p for p in self.processes if p is not process]

    def record(self, seconds=RIDE_SECONDS, during=None):
        sim, main = harness.record_demo_ride(self.session, seconds, name=self.id().rsplit(".")[-1],
                                             during=during)
        self.processes += [sim, main]
        return sim, main

    def hot_key_until(self, condition, what):
        """Holds Ctrl+Alt+L until `condition` holds: the keys are polled every 10 ms, so a chord
        let go at once may fall between two polls; held, it acts once."""
        keys = ("ctrl", "alt", "l")
        subprocess.run(["xdotool", *[a for k in keys for a in ("keydown", k)]],
                       env=self.session.env, check=True)
        try:
            wait_for(condition, 10, what)
        finally:
            subprocess.run(["xdotool", *[a for k in reversed(keys) for a in ("keyup", k)]],
                           env=self.session.env, check=True)

    def panel_open(self):
        """The panel's own show state. (Under Wine on Xvfb without a window manager, the X window
        of a panel that was never activated has been seen to stay mapped after it went.)"""
        return self.session.probe("visible", LIVE_TITLE) == (0, "visible\n")

    def foreground(self):
        return self.session.probe("foreground")[1].strip()

    def view_text(self):
        status, out = self.session.probe("text", LIVE_TITLE, VIEW_CLASS, "0")
        return out.strip() if status == 0 else None

    def stream_state(self):
        status, out = self.session.probe("text", LIVE_TITLE, "Static", "1")
        return out.strip() if status == 0 else ""

    def test_the_panel_opens_by_button_and_hot_key_in_the_background_and_where_it_was(self):
        sim, main = harness.open_both(self.session, name="panel")
        self.processes += [sim, main]
        self.session.click_in(MAIN_TITLE, LIVE_BUTTON)
        wait_for(self.panel_open, 20, "the panel")
        self.assertEqual(self.foreground(), MAIN_TITLE, "opened by its button, not in front")
        x, y, width, height = self.session.window_rect(LIVE_TITLE)
        ox, oy = self.session.client_origin(MAIN_TITLE)
        bx, by, bw, bh = self.session.control_rect(MAIN_TITLE, harness.Control.START)
        sx, sy = self.session.sim_origin()
        self.assertFalse(x < sx + 640 and x + width > sx and y < sy + 10 and y + height > sy,
                         "clear of the simulator's strip")
        self.assertTrue(y >= by + bh + 80 or x >= ox + 850 or x + width <= ox,
                        "clear of Kestrova's buttons")
        # The rider's game in front: a click on the panel leaves it there.
        harness.bring_simulator_to_front(self.session)
        self.session.click(x + width // 2, y + height // 2)
        self.assertEqual(self.foreground(), SIM_TITLE, "a click on the panel keeps the game in front")
        # Without a window manager the X server gives the keys to the window under the pointer:
        # the pointer goes back to the game, where the rider's keys go.
        subprocess.run(["xdotool", "mousemove",
                        *map(str, self.session.on_sim(*harness.SIM_VISIBLE_POINT))],
                       env=self.session.env, check=True)

        self.hot_key_until(lambda: not self.panel_open(),
                           "Ctrl+Alt+L to hide it")
        self.hot_key_until(lambda: self.panel_open(), "Ctrl+Alt+L to open it")
        self.assertEqual(self.foreground(), SIM_TITLE, "opened by its hot key, not in front")

        # Moved, closed with Kestrova, and opened again where it was left.
        self.session.probe("move", LIVE_TITLE, "30", "420")
        wait_for(lambda: self.session.window_rect(LIVE_TITLE)[:2] == (30, 420), 10, "the move")
        self.close_kestrova(main)
        values = harness.settings_values(self.session)
        self.assertEqual((values["LiveLeft"][1], values["LiveTop"][1]), ("30", "420"))
        self.assertEqual((values["LiveWidth"][1], values["LiveHeight"][1]), (str(width), str(height)))
        self.start_kestrova(name="kestrova_again")
        self.session.click_in(MAIN_TITLE, LIVE_BUTTON)
        wait_for(self.panel_open, 20, "the panel")
        self.assertEqual(self.session.window_rect(LIVE_TITLE), (30, 420, width, height))

    def test_the_stream_carries_every_stored_sample_once_and_the_panel_the_last(self):
        receiver = Receiver()
        self.addCleanup(receiver.close)
        self.set_stream(True, f"127.0.0.1:{receiver.port}")

        def open_panel(session):
            self.hot_key_until(lambda: self.panel_open(), "Ctrl+Alt+L to open it")
            wait_for(lambda: "sent" in self.stream_state(), 10, "the stream's count in the panel")
            self.assertEqual(self.foreground(), SIM_TITLE, "the simulator stays in front")
            session.screenshot("live_panel_recording.png", "1024x768+0+0")

        self.record(during=open_panel)
        samples = kept_samples(self.session)
        self.assertGreater(len(samples), 64 * (RIDE_SECONDS - 1))
        wait_for(lambda: len(receiver.datagrams) >= len(samples), 10, "every datagram")
        self.assertEqual(len(receiver.datagrams), len(samples), "one datagram per stored sample")
        for datagram, (time_ms, vert, lat, acc, speed) in zip(receiver.datagrams, samples):
            message = json.loads(datagram)
            self.assertEqual(list(message), KEYS, datagram)
            self.assertEqual(datagram.decode().split(",")[0],
                             '{"timestamp":%d.%03d' % (time_ms // 1000, time_ms % 1000))
            self.assertEqual([f32(message[k]) for k in KEYS[1:]], [speed, vert, lat, acc],
                             datagram)
        # After Stop the panel shows the last stored sample.
        time_ms, vert, lat, acc, speed = samples[-1]
        expected = (f"speed {speed:.1f} mph, vertical {vert:.1f} G, lateral {lat:.1f} G, "
                    f"acceleration {acc:.1f} G")
        wait_for(lambda: (self.view_text() or "").replace(" beyond limit", "") == expected, 10,
                 f"the panel showing {expected}")
        self.assertIn(f"Streaming to 127.0.0.1:{receiver.port}: {len(samples)} sent, 0 failed",
                      self.stream_state())

    def test_bad_targets_are_refused_in_the_panel_and_nothing_is_sent(self):
        cases = [("300.1.1.1:9870", "0 to 255"), ("host:99999", "1 to 65535"),
                 ("", "No target"), ("example.org:9870", "no names")]
        for target, says in cases:
            with self.subTest(target):
                self.set_stream(True, target)
                main = self.start_kestrova(name="kestrova_bad_target")
                self.session.click_in(MAIN_TITLE, LIVE_BUTTON)
                wait_for(self.panel_open, 20, "the panel")
                wait_for(lambda: "Nothing sent" in self.stream_state(), 10, "the refusal")
                self.assertIn(says, self.stream_state())
                self.close_kestrova(main)

    def test_a_target_nobody_listens_on_leaves_the_recording_whole(self):
        unused = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        unused.bind(("127.0.0.1", 0))
        port = unused.getsockname()[1]
        unused.close()
        self.set_stream(True, f"127.0.0.1:{port}")
        self.record()
        samples = kept_samples(self.session)
        self.assertGreater(len(samples), 64 * (RIDE_SECONDS - 1))
        gaps = [b[0] - a[0] for a, b in zip(samples, samples[1:])]
        self.assertLess(max(gaps), 200, "no pass held up by the refused datagrams")


if __name__ == "__main__":
    unittest.main()
