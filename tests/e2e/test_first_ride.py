"""README.txt's "First ride", read from the release zip of the architecture of the run's Windows
build (x64 with build/win64, x86 with build/win32), unpacked into an empty folder and used in a Wine
prefix of its own: the test reads the section's numbered steps and does what each says, in order,
as fast as the programs let it. The page reaches the .html handler registered in the prefix, a
stand-in browser. It prints how long a new user takes from opening README.txt to the page: the
time the steps took here, plus the reading of every word up to the last step at 250 words a
minute and 3 s for each action, added by arithmetic."""

import re
import shutil
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

import harness
from harness import (MAIN_TITLE, REPORT_BUTTON, SIM_TITLE, Control, kept_rides_folder,
                     received_page, register_html_handler, wait_for)
from test_release_zip import release_zips

ARCH = "x86" if harness.WINDOWS_BUILD.name == "win32" else "x64"
READING_WORDS_A_MINUTE = 250
SECONDS_AN_ACTION = 3
MAX_WORDS = 100
MAX_STEPS = 6
# The simulator's caption while its car waits in the station ("WAITING - CLICK TO START CAR n"):
# green words on the ride view (x, y, width, height on its window).
WAITING_CAPTION = "WAITING - CLICK TO START CAR"
WAITING_GREEN = (120, 200, 120)
CAPTION_AREA = (270, 105, 360, 30)
BUTTONS = {"Start": Control.START, "Stop": Control.STOP, "Report": REPORT_BUTTON}
PROGRAM_TITLES = {"ridesim.exe": SIM_TITLE, "Kestrova.exe": MAIN_TITLE}


def words_in(text):
    return re.findall(r"\S*[A-Za-z0-9]\S*", text)


def first_ride(readme):
    """(the text a reader reads up to the end of the last step, the steps) of README's "First
    ride" section: each step is its numbered line with the lines that continue it."""
    match = re.search(r"^First ride\n-+\n\n((?:\d+\. .*\n(?: +\S.*\n)*)+)", readme, re.MULTILINE)
    if match is None:
        raise harness.E2EError('README.txt has no "First ride" of numbered steps')
    steps = [" ".join(step.split()) for step in re.split(r"^\d+\. ", match.group(1),
                                                          flags=re.MULTILINE) if step.strip()]
    return readme[:match.end()], steps


class FirstRide(unittest.TestCase):
    def test_the_readme_first_ride_ends_with_the_page_in_the_browser(self):
        zip_path = release_zips().get(ARCH)
        self.assertIsNotNone(zip_path, f"the {ARCH} release zip (scripts/package.sh)")
        place = Path(tempfile.mkdtemp(prefix=f"kestrova-first-ride-{ARCH}-"))
        self.addCleanup(shutil.rmtree, place, ignore_errors=True)
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(place / "unpacked")
        (folder,) = (place / "unpacked").iterdir()
        readme = (folder / "README.txt").read_text(encoding="utf-8").replace("\r\n", "\n")
        read, steps = first_ride(readme)
        section_words = len(words_in(read[read.index("First ride"):]))
        self.assertLessEqual(len(steps), MAX_STEPS, steps)
        self.assertLessEqual(section_words, MAX_WORDS, "the First ride's words")

        session = harness.Session(run_dir=place / "session", prefix=place / "prefix")
        self.addCleanup(session.close)
        session.start()
        record = register_html_handler(session)
        ride = Ride(self, session, folder, record)
        started = time.monotonic()
        try:
            for step in steps:
                ride.do(step)
            seconds = time.monotonic() - started
        finally:
            # The run's own folder goes: its last pictures are kept with the suite's.
            for shot in session.dir.glob("first_ride_*.png"):
                shutil.copy(shot, harness.RUN_DIR / f"{ARCH}_{shot.name}")
            ride.stop()
        self.assertIsNotNone(ride.page, "a step pressed Report")
        words = len(words_in(read))
        reading = words * 60 / READING_WORDS_A_MINUTE
        acting = ride.actions * SECONDS_AN_ACTION
        total = reading + acting + seconds
        print(f"\nmeasured: README first ride ({ARCH} zip): {len(steps)} steps, {section_words} "
              f"words; {words} words read ({reading:.1f} s), {ride.actions} actions "
              f"({acting} s), the steps done in {seconds:.1f} s (the ride "
              f"{ride.ride_seconds:.1f} s): README opened to the page {total:.1f} s")
        self.assertEqual(ride.page.parent.resolve(),
                         (kept_rides_folder(session).parent / "Ride pages").resolve(),
                         "an unsaved ride's page goes into Kestrova's own folder")
        self.assertIn("<title>Ride report: ", ride.page.read_text(encoding="utf-8"))


class Ride:
    """Does what a step of README's first ride says, as a user would, and counts the actions (a
    program started, a click, a button pressed); a step it cannot do fails the test."""

    def __init__(self, test, session, folder, record):
        self.test, self.session, self.folder, self.record = test, session, folder, record
        self.processes = []
        self.actions = 0
        self.page = None
        self.departed = None
        self.ride_seconds = 0.0

    def stop(self):
        harness.stop_programs(self.session, *reversed(self.processes))

    def do(self, step):
        """The step's actions in the order it names them."""
        patterns = ((r"Double-click (.*)", self.start_programs),
                    (r"\b[Pp]ress (\w+)", self.press),
                    (r"\bClick the simulator\b", self.click_simulator),
                    (r'\bWhen the simulator shows "([^"]+)"', self.wait_for_caption))
        found = sorted(((m.start(), handler, m) for pattern, handler in patterns
                        for m in re.finditer(pattern, step)), key=lambda f: f[0])
        self.test.assertTrue(found, f"a step the test knows how to do: {step!r}")
        for _, handler, match in found:
            handler(match)

    def start_programs(self, match):
        """Every program the step names, in its order, each once its window shows."""
        for name in re.findall(r"\b\w+\.exe\b", match.group(1)):
            self.test.assertIn(name, PROGRAM_TITLES, "a program of the folder")
            title = PROGRAM_TITLES[name]
            self.actions += 1
            self.processes.append(self.session.start_window_program(
                self.folder / name, title=title, name=f"first_ride_{name}", interval=0.05))

    def press(self, match):
        caption = match.group(1)
        self.test.assertIn(caption, BUTTONS, "a button of Kestrova's window")
        self.actions += 1
        self.session.click_control(MAIN_TITLE, BUTTONS[caption])
        if caption == "Start":
            # The first passes calibrate on Kestrova's own window and list their failed search.
            wait_for(lambda: int(self.session.probe("list-count", MAIN_TITLE)[1] or 0) > 0, 20,
                     "the recording to start", interval=0.05)
        elif caption == "Stop":
            wait_for(lambda: harness.trackbar(self.session, Control.TIME_POSITION)[2] > 0, 20,
                     "the redraw after Stop", interval=0.05)
            self.session.screenshot("first_ride_stopped.png")
        elif caption == "Report":
            self.page = received_page(self.session, self.record)

    def caption_shown(self, name):
        shot = self.session.sim_shot(name)
        return WAITING_GREEN in self.session.pixels(shot, *CAPTION_AREA)

    def click_simulator(self, _match):
        self.actions += 1
        # Clicked again only where Kestrova, still starting, took the foreground back.
        harness.bring_simulator_to_front(self.session)
        wait_for(lambda: not self.caption_shown("first_ride_moving.png"), 10, "the car to leave",
                 interval=0.05)
        self.departed = time.monotonic()

    def wait_for_caption(self, match):
        self.test.assertTrue(match.group(1).startswith(WAITING_CAPTION), match.group(1))
        self.test.assertIsNotNone(self.departed, "the car has left")
        wait_for(lambda: self.caption_shown("first_ride_back.png"), 120,
                 "the car back in the station", interval=0.1)
        self.ride_seconds = time.monotonic() - self.departed


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
