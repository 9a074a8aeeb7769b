"""README.txt's first ride, as a new user follows it, from the release zip of the architecture of
the run's Windows build (x64 with build/win64, x86 with build/win32), unpacked into an empty folder
and used in a Wine prefix of its own: both programs started, Start, a click on the simulator (which
sends its waiting car off), Stop once the car is back in the station, Save, Report. The page
reaches the .html handler registered in the prefix, a stand-in browser; the test prints the time
from the programs' start to the page."""

import shutil
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

import harness
from harness import (MAIN_TITLE, REPORT_BUTTON, SAVE_BUTTON, Control, answer_file_dialog,
                     received_page, register_html_handler, wait_for)
from test_release_zip import FULL_FILE_BYTES, release_zips

ARCH = "x86" if harness.WINDOWS_BUILD.name == "win32" else "x64"
FIELDS_AREA = (160, 0, 480, 10)  # the strip's four readouts, right of Kestrova's indicators


class FirstRide(unittest.TestCase):
    def test_the_readme_first_ride_ends_with_the_page_in_the_browser(self):
        zip_path = release_zips().get(ARCH)
        self.assertIsNotNone(zip_path, f"the {ARCH} release zip (scripts/package.sh)")
        place = Path(tempfile.mkdtemp(prefix=f"kestrova-first-ride-{ARCH}-"))
        self.addCleanup(shutil.rmtree, place, ignore_errors=True)
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(place / "unpacked")
        (folder,) = (place / "unpacked").iterdir()
        session = harness.Session(run_dir=place / "session", prefix=place / "prefix")
        self.addCleanup(session.close)
        session.start()
        record = register_html_handler(session)

        def readouts(name):
            """The strip's readouts as the screen shows them (Kestrova's window covers the rest
            of the simulator's, and under Wine stays above it)."""
            return session.pixels(session.screenshot(name, "640x10+0+0"), *FIELDS_AREA)

        started = time.monotonic()
        # 1, 2: both programs; Kestrova's window opens below the simulator's top rows.
        sim, main = harness.open_both(session, name=f"first_ride_{ARCH}",
                                      kestrova=folder / "Kestrova.exe",
                                      ridesim=folder / "ridesim.exe", wait_for_click=True)
        try:
            # The car waits in the station: the readouts it shows there stay.
            station = readouts("first_ride_station.png")
            time.sleep(1)
            self.assertEqual(readouts("first_ride_still.png"), station, "the car waits")
            # 3, 4: Start, then a click on the simulator, which sends the car off.
            harness.start_recording(session)
            wait_for(lambda: readouts("first_ride_moving.png") != station, 20, "the car to leave")
            # 6: Stop once the car is back in the station, waiting for the next click.
            wait_for(lambda: readouts("first_ride_back.png") == station, 120,
                     "the car back in the station", interval=1)
            harness.stop_recording(session)
            wait_for(lambda: harness.trackbar(session, Control.TIME_POSITION)[2] > 0, 20,
                     "the redraw after Stop")
            # 7: Save.
            session.click_in(MAIN_TITLE, SAVE_BUTTON)
            answer_file_dialog(session, "Save ZIveva File", "first ride")
            saved = folder / "first ride.ksv"
            wait_for(lambda: saved.exists() and saved.stat().st_size == FULL_FILE_BYTES, 30,
                     "the ride saved in full")
            # 8: Report.
            session.click_control(MAIN_TITLE, REPORT_BUTTON)
            page = received_page(session, record)
            seconds = time.monotonic() - started
            session.screenshot("first_ride_reported.png")
        finally:
            # The run's own folder goes: its last pictures are kept with the suite's.
            for shot in session.dir.glob("first_ride_*.png"):
                shutil.copy(shot, harness.RUN_DIR / f"{ARCH}_{shot.name}")
            harness.stop_programs(session, main, sim)
        print(f"\nmeasured: README first ride ({ARCH} zip): programs' start to the page "
              f"{seconds:.1f} s")
        self.assertEqual(page, folder / "first ride.html", "beside the saved ride")
        text = page.read_text(encoding="utf-8")
        self.assertIn("<title>Ride report: first ride.ksv</title>", text)


if __name__ == "__main__":
    raise harness.E2EError("run through run_e2e.py")
