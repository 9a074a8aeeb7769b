#!/usr/bin/python3
"""scripts/package.sh on bad input, each in a copy of the repository's files: it stops with a
clear message and leaves no zip, half-written or whole, in dist/."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def copy_of_repository():
    """The files git knows, as they are in the work tree, in a new folder."""
    place = Path(tempfile.mkdtemp(prefix="kestrova-package-"))
    copy = place / "kestrova"
    names = subprocess.run(["git", "ls-files", "-z"], cwd=REPO, capture_output=True,
                           check=True).stdout.decode().split("\0")
    for name in filter(None, names):
        source = REPO / name
        if source.is_file():
            target = copy / name
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, target)
    return place, copy


def edit(path, old, new):
    text = path.read_text()
    assert old in text, f"{old!r} not in {path}"
    path.write_text(text.replace(old, new, 1))


class PackageFailures(unittest.TestCase):
    def setUp(self):
        self.place, self.copy = copy_of_repository()
        self.addCleanup(shutil.rmtree, self.place, ignore_errors=True)

    def package(self):
        done = subprocess.run([str(self.copy / "scripts" / "package.sh")], cwd=self.copy,
                              capture_output=True, text=True, timeout=1800,
                              env=dict(os.environ, KESTROVA_JOBS="2"))
        return done.returncode, done.stderr

    def assert_fails_leaving_no_zip(self, message):
        status, err = self.package()
        self.assertEqual(status, 1, err)
        self.assertIn(f"package: {message}", err)
        dist = self.copy / "dist"
        left = sorted(p.name for p in dist.iterdir()) if dist.is_dir() else []
        self.assertEqual([n for n in left if n.endswith((".zip", ".part", "SHA256SUMS"))], [])

    def test_a_version_not_of_the_form_n_n_n(self):
        cases = ["1.0", "1.0.0.1", "1.0.x"]
        for version in cases:
            with self.subTest(version=version):
                shutil.copy(REPO / "CMakeLists.txt", self.copy / "CMakeLists.txt")
                edit(self.copy / "CMakeLists.txt", "project(Kestrova VERSION ",
                     f"project(Kestrova VERSION {version} #")
                self.assert_fails_leaving_no_zip(
                    f"the project version '{version}' in CMakeLists.txt is not of the form N.N.N")

    def test_a_dist_that_cannot_be_written(self):
        (self.copy / "dist").write_text("a file where the folder should be\n")
        self.assert_fails_leaving_no_zip(f"cannot make the folder {self.copy / 'dist'}")

    def test_a_tree_that_does_not_build(self):
        edit(self.copy / "src" / "ui" / "main.cpp", "int WINAPI WinMain(",
             "#error a source that does not compile\nint WINAPI WinMain(")
        self.assert_fails_leaving_no_zip("the tree build/dist-x64 did not build")


if __name__ == "__main__":
    unittest.main()
