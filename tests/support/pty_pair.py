"""The ends of a socat pseudo-terminal pair, which the remote tests write into at the far end while
a program reads the near end."""

import fcntl
import os
import struct
import termios


def unread_bytes(near, far):
    """How many bytes written into `far` the program reading `near` has not yet taken: those still
    in the far end's output and in the near end's input (which every opener of it shares)."""
    def queued(fd, request):
        return struct.unpack("i", fcntl.ioctl(fd, request, struct.pack("i", 0)))[0]

    ends = [os.open(path, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK) for path in (far, near)]
    try:
        return queued(ends[0], termios.TIOCOUTQ) + queued(ends[1], termios.FIONREAD)
    finally:
        for fd in ends:
            os.close(fd)
