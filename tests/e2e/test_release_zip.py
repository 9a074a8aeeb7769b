"""The release zips as a Windows user receives them: each is checked member by member, unpacked
into an empty folder and used from there in a Wine prefix of its own, with no build tree on any
path: the demo ride is recorded (REC painted), saved through the Save dialog and read back with
the zip's own kestrova-cli.exe.

The zips come from scripts/package.sh, in KESTROVA_DIST (default: dist/ of the repository)."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

import harness
from harness import MAIN_TITLE, SAVE_BUTTON, answer_file_dialog, wait_for

sys.path.insert(0, str(harness.REPO / "packaging"))
import release_zip  # noqa: E402

DIST = Path(os.environ.get("KESTROVA_DIST", harness.REPO / "dist"))
FULL_FILE_BYTES = 20_000_024


def runs_32_bit():
    return subprocess.run([str(harness.REPO / "scripts" / "runs-32-bit.sh")]).returncode == 0


def release_zips():
    """{arch: path} of the zips of the newest version in the dist folder."""
    found = {}
    for path in sorted(DIST.glob("kestrova-*-windows-*.zip")):
        match = re.fullmatch(r"kestrova-(\d+\.\d+\.\d+)-windows-(x64|x86)\.zip", path.name)
        if match:
            found[match.group(2)] = path
    return found


class ReleaseZip(unittest.TestCase):
    def test_the_x64_zip_records_saves_and_reads_back_from_its_own_folder(self):
        self.use_release("x64")

    def test_the_x86_zip_records_saves_and_reads_back_from_its_own_folder(self):
        self.use_release("x86")

    def use_release(self, arch):
        path = release_zips().get(arch)
        self.assertIsNotNone(path, f"the {arch} release zip in {DIST}")
        release_zip.check(path, arch)
        if arch == "x86" and not runs_32_bit():
            self.skipTest("checked; not run: this machine's kernel runs no 32-bit programs, so "
                          "Wine cannot run the x86 zip's")
        self.use_unpacked(path, arch)

    def test_the_check_names_the_member_at_fault(self):
        zips = release_zips()
        self.assertEqual(sorted(zips), ["x64", "x86"], f"both release zips in {DIST}")
        with zipfile.ZipFile(zips["x64"]) as archive:
            members = {name: archive.read(name) for name in archive.namelist()}
        with zipfile.ZipFile(zips["x86"]) as archive:
            x86_members = {name.split("/", 1)[1]: archive.read(name) for name in archive.namelist()}
        top = next(iter(members)).split("/")[0]
        cli, ridesim, readme = (f"{top}/{m}" for m in ("kestrova-cli.exe", "ridesim.exe", "README.txt"))
        # A copy of the program whose import of KERNEL32.dll names a DLL of the same length that
        # no Windows has.
        foreign = members[cli].replace(b"KERNEL32.dll", b"KSTRVA32.dll")
        self.assertTrue(foreign != members[cli], "kestrova-cli.exe imports KERNEL32.dll")
        cases = [
            ("a member missing", {readme: None}, f"{readme}: missing"),
            ("a DLL that is not part of Windows", {cli: foreign},
             f"{cli}: imports kstrva32.dll, which is not part of Windows"),
            ("a 32-bit program in the x64 zip", {ridesim: x86_members["ridesim.exe"]},
             f"{ridesim}: a x86 program in the x64 zip"),
        ]
        place = Path(tempfile.mkdtemp(prefix="kestrova-zip-check-"))
        self.addCleanup(shutil.rmtree, place, ignore_errors=True)
        for what, changes, message in cases:
            with self.subTest(what):
                broken = place / "broken.zip"
                with zipfile.ZipFile(broken, "w") as archive:
                    for name, data in {**members, **changes}.items():
                        if data is not None:
                            archive.writestr(name, data)
                with self.assertRaises(release_zip.ZipFault) as fault:
                    release_zip.check(broken, "x64")
                self.assertIn(message, str(fault.exception))
        release_zip.check(zips["x64"], "x64")  # the zip itself passes

    def use_unpacked(self, zip_path, arch):
        # Outside the repository, so that nothing of a build tree is on any path the programs see.
        place = Path(tempfile.mkdtemp(prefix=f"kestrova-release-{arch}-"))
        self.addCleanup(shutil.rmtree, place, ignore_errors=True)
        unpacked = place / "unpacked"
        unpacked.mkdir()
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(unpacked)
        (folder,) = unpacked.iterdir()
        session = harness.Session(run_dir=place / "session", prefix=place / "prefix")
        self.addCleanup(session.close)
        session.start()

        rec_shot = []
        sim, main = harness.record_demo_ride(
            session, 4, name=f"release_{arch}", kestrova=folder / "Kestrova.exe",
            ridesim=folder / "ridesim.exe",
            during=lambda s: rec_shot.append(harness.wait_rec_shown(s, f"release_{arch}_rec.png")))
        # Kept with the suite's screenshots, since this run's own folder goes.
        shutil.copy(rec_shot[0], harness.RUN_DIR / rec_shot[0].name)
        try:
            session.stop_program(sim)
            session.click_in(MAIN_TITLE, SAVE_BUTTON)
            answer_file_dialog(session, "Save ZIveva File", "ride")
            saved = folder / "ride.ksv"
            wait_for(lambda: saved.exists() and saved.stat().st_size == FULL_FILE_BYTES, 30,
                     "ride.ksv written in full")
            shutil.copy(session.screenshot(f"release_{arch}_saved.png"),
                        harness.RUN_DIR / f"release_{arch}_saved.png")
        finally:
            harness.stop_programs(session, main, sim)
        count = struct.unpack_from("<i", saved.read_bytes())[0]
        self.assertGreater(count, 30, "the ride was recorded")

        status, out, err = session.run_windows(folder / "kestrova-cli.exe", "info", saved)
        self.assertEqual(status, 0, err)
        self.assertIn(f"samples: {count}\n", out.replace("\r", ""))


if __name__ == "__main__":
    unittest.main()
