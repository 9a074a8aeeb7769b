"""A serial line for the end-to-end tests: a socat pseudo-terminal pair whose near end is COM2 of
the session's Wine prefix, and whose far end the test writes the remote's bytes into."""

import os
import subprocess
import sys
from pathlib import Path

from harness import MAIN_TITLE, SIM_TITLE, wait_for

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from pty_pair import unread_bytes  # noqa: E402


def com_link(session, number):
    return Path(session.env["WINEPREFIX"]) / "dosdevices" / f"com{number}"


def unmap_com(session, number):
    link = com_link(session, number)
    if link.is_symlink() or link.exists():
        link.unlink()


class SerialLine:
    def __init__(self, session, number=2):
        self.session = session
        self.number = number
        self.near = session.dir / f"com{number}-near"
        self.far = session.dir / f"com{number}-far"
        for path in (self.near, self.far):
            if path.is_symlink():
                path.unlink()
        self.socat = subprocess.Popen(
            ["socat", f"pty,raw,echo=0,link={self.near}", f"pty,raw,echo=0,link={self.far}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.near.exists() and self.far.exists(), 10, "the pty pair")
        unmap_com(session, number)
        os.symlink(os.path.realpath(self.near), com_link(session, number))

    def send(self, data):
        with open(self.far, "wb", buffering=0) as f:
            f.write(bytes(data))

    def wait_read(self, timeout=60):
        """Waits until the program on COM2 has taken every byte sent."""
        wait_for(lambda: unread_bytes(self.near, self.far) == 0, timeout, "COM2's bytes to be read")

    def close(self):
        unmap_com(self.session, self.number)
        if self.socat.poll() is None:
            self.socat.terminate()
            self.socat.wait(timeout=10)


def stop_programs_and_line(session, processes, line):
    """Ends a test's programs (by their ids) and its serial line, unmaps COM2 and waits for the
    windows to go."""
    for process in processes:
        if process is not None:
            session.stop_program(process)
    if line is not None:
        line.close()
    unmap_com(session, 2)
    wait_for(lambda: not session.window_shown(MAIN_TITLE) and not session.window_shown(SIM_TITLE),
             30, "both windows to close")
