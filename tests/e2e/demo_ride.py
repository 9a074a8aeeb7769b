#!/usr/bin/python3
"""The demo (scripts/run-demo.sh): the ride simulator and Kestrova side by side, under Wine.

  demo_ride.py --dir DIR [--seconds N] [--prefix PREFIX] [--display DISPLAY]

With --display both programs open there and the demo lasts until Kestrova is closed. Without it a
private display wide enough for both is used, where a ride of N seconds is recorded through the
real program with the end-to-end tests' own steps, and DIR gets ride.png (the ride, REC and
Kestrova's window while it records) and kestrova.png (Kestrova after Stop, the Time Scale set so
that the graph shows the whole recording). The Wine prefix is PREFIX, or DIR/wineprefix."""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
from harness import MAIN_TITLE, SIM_SIZE  # noqa: E402

# Wide enough for Kestrova's window (about 860 x 680 at 119,33) with the simulator (640 x 480),
# which opens beside it on a screen of 1,616 pixels and more.
DEMO_SCREEN = "1640x720"


def shot_of_both(session, name):
    """A screenshot of the area the simulator and Kestrova's window cover together."""
    x, y, width, height = session.window_rect(MAIN_TITLE)
    sim_x, sim_y = session.sim_origin()
    right = max(sim_x + SIM_SIZE[0], x + width)
    bottom = max(sim_y + SIM_SIZE[1], y + height)
    return session.screenshot(name, f"{right}x{bottom}+0+0")


def record(session, seconds):
    def while_recording(s):
        shot_of_both(s, "ride.png")

    harness.record_demo_ride(session, seconds, name="demo", during=while_recording)
    harness.show_whole_recording(session, seconds)
    time.sleep(1)  # the window repaints after its last key
    x, y, width, height = session.window_rect(MAIN_TITLE)
    session.screenshot("kestrova.png", f"{width}x{height}+{x}+{y}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, type=Path)
    parser.add_argument("--seconds", type=float, default=15)
    parser.add_argument("--prefix", type=Path)
    parser.add_argument("--display")
    args = parser.parse_args()
    session = harness.Session(run_dir=args.dir, screen=DEMO_SCREEN, display=args.display,
                              prefix=args.prefix)
    try:
        print(f"run-demo: preparing the Wine prefix {session.prefix}", flush=True)
        session.start()
        if args.display:
            _, kestrova = harness.open_both(session)
            print(f"run-demo: the simulator and Kestrova are open on {session.display}. Press Start"
                  " in Kestrova,\nrun-demo: then click the simulator: Kestrova records it while it"
                  " is in front. To stop,\nrun-demo: click Kestrova's window and press Stop; the"
                  " graph shows the ride. Close Kestrova\nrun-demo: to end the demo.", flush=True)
            kestrova.wait()
            return 0
        print(f"run-demo: no display, using a private Xvfb on {session.display}", flush=True)
        record(session, args.seconds)
    finally:
        session.close()
    print(f"run-demo: recorded a demo ride; screenshots: {args.dir / 'ride.png'} (the ride while"
          f" recording)\nrun-demo: and {args.dir / 'kestrova.png'} (Kestrova after Stop)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
