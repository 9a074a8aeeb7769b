#!/usr/bin/python3
"""What the recording's looks at the game's picture cost: recording_timing.exe --looks N looks at
the demo ride simulator's picture (its window below the painted rows, 640 x 380) N times back to
back under Wine, on a private display and prefix, while this script counts the CPU of the display
server (Xvfb) and of the wineserver meanwhile, less what they spend on the simulator alone. It
prints the cost of one look (the program's own CPU, the display server's and the wineserver's) and
that cost at the recording's pace of looks, as a share of one core. Prints figures; asserts
nothing.

  picture_look_cpu.py [--looks N]
"""

import argparse
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
from recording_cpu import cpu_seconds, find_pid  # noqa: E402

LOOKS_A_SECOND = 4  # the recording's pace: a look at most every 250 ms
BASELINE_SECONDS = 5


def servers(session):
    return {"display server": session.xvfb.pid,
            "wineserver": find_pid(session, lambda cmd, comm: comm.startswith("wineserver"))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--looks", type=int, default=4000)
    args = parser.parse_args()
    session = harness.Session(run_dir=harness.RUN_DIR / "picture_look_cpu")
    try:
        session.start()
        session.start_program(harness.RIDESIM_EXE, "--start-moving", name="ridesim")
        session.wait_window(harness.SIM_TITLE)
        pids = servers(session)
        # What the servers spend on the running simulator alone, a second.
        before = {name: cpu_seconds(pid) for name, pid in pids.items()}
        time.sleep(BASELINE_SECONDS)
        alone = {name: (cpu_seconds(pid) - before[name]) / BASELINE_SECONDS
                 for name, pid in pids.items()}

        timing = harness.WINDOWS_BUILD / "tests" / "recording_timing.exe"
        program = subprocess.Popen(["wine", str(timing), "--looks", str(args.looks)],
                                   env=session.env, stdout=subprocess.PIPE, text=True,
                                   cwd=session.dir)
        lines = []
        began = ended = None
        for line in program.stdout:
            line = line.strip()
            lines.append(line)
            if line == "looks begin":
                began = (time.monotonic(), {n: cpu_seconds(p) for n, p in pids.items()})
            elif line == "looks end":
                ended = (time.monotonic(), {n: cpu_seconds(p) for n, p in pids.items()})
        program.wait(timeout=120)
        if began is None or ended is None:
            print("picture_look_cpu: the looks did not run:", *lines, sep="\n  ")
            return 1
        seconds = ended[0] - began[0]
        print(f"{args.looks} looks in {seconds:.2f} s; the simulator alone costs "
              + ", ".join(f"the {n} {1000 * alone[n]:.1f} ms a second" for n in pids))
        print(lines[-1])
        own_ms = float(lines[-1].split(" ms of this process's CPU")[0].rsplit(" ", 1)[1])
        total_ms = own_ms
        for name in pids:
            spent = ended[1][name] - began[1][name] - alone[name] * seconds
            per_look_ms = max(0.0, 1000 * spent / args.looks)
            total_ms += per_look_ms
            print(f"  the {name}: {per_look_ms:.4f} ms a look")
        share = total_ms * LOOKS_A_SECOND / 1000 * 100
        print(f"one look: {total_ms:.4f} ms of CPU in all; at {LOOKS_A_SECOND} looks a second "
              f"{total_ms * LOOKS_A_SECOND:.3f} ms a second, {share:.3f} % of a core")
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
