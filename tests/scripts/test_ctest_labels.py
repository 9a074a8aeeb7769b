"""The labels of a tree's ctest entries, as cmake/tests.cmake gives them: every label is a kind of
test or a library of src/ or tools/, every entry has a kind, every unit test names exactly the one
library it tests, and every entry that needs the Wine session says `wine`.

Run as: python3 test_ctest_labels.py CTEST BUILD_DIR SOURCE_DIR
"""
import json
import subprocess
import sys
import unittest
from pathlib import Path

KINDS = {"unit", "cli", "wine", "e2e", "fuzz", "check", "scripts"}
CTEST = BUILD = SOURCE = None


def entries():
    """{name: {property: value}} of every entry ctest lists in the tree."""
    listing = subprocess.run([CTEST, "--test-dir", BUILD, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    return {test["name"]: {p["name"]: p["value"] for p in test.get("properties", [])}
            for test in json.loads(listing)["tests"]}


def is_library(label):
    return (Path(SOURCE) / "src" / label).is_dir() or (Path(SOURCE) / "tools" / label).is_dir()


class CtestLabels(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tests = entries()

    def test_the_tree_lists_its_unit_tests(self):
        self.assertTrue(any("unit" in p.get("LABELS", []) for p in self.tests.values()))

    def test_every_entry_is_labelled_as_the_helper_labels_it(self):
        for name, properties in self.tests.items():
            labels = set(properties.get("LABELS", []))
            with self.subTest(name):
                self.assertTrue(labels & KINDS, f"no kind among {sorted(labels)}")
                self.assertEqual([l for l in labels if l not in KINDS and not is_library(l)], [])
                if "unit" in labels:
                    libraries = labels - {"unit", "wine"}
                    self.assertEqual(len(libraries), 1, f"one library, not {sorted(libraries)}")
                    self.assertTrue(is_library(libraries.pop()))
                if "wine_session" in properties.get("FIXTURES_REQUIRED", []):
                    self.assertIn("wine", labels)


if __name__ == "__main__":
    CTEST, BUILD, SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
