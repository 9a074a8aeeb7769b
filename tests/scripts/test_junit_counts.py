#!/usr/bin/python3
"""scripts/junit_counts.py on reports as ctest and the end-to-end runner write them."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "junit_counts.py"

# A ctest report (--output-junit) with every status ctest writes.
CTEST = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Linux" tests="5" failures="1" disabled="1" skipped="1" hostname="" time="3">
  <testcase name="passes" classname="passes" time="1" status="run"><system-out>ok</system-out></testcase>
  <testcase name="fails" classname="fails" time="1" status="fail"><failure message=""/></testcase>
  <testcase name="fixture_failed" classname="fixture_failed" time="0" status="notrun">
    <skipped message="Failed test dependencies: start"/></testcase>
  <testcase name="off" classname="off" time="0" status="disabled"><skipped message="Disabled"/></testcase>
  <testcase name="also_passes" classname="also_passes" time="1" status="run"/>
</testsuite>
"""

# The end-to-end runner's report: a failure, an error (a class set-up that failed) and a skip.
E2E = """<?xml version='1.0' encoding='utf-8'?>
<testsuite name="e2e" tests="4" failures="1" errors="1" skipped="1" time="9">
  <testcase classname="test_a.A" name="test_ok" time="1"/>
  <testcase classname="test_a.A" name="test_bad" time="1"><failure message="x">trace</failure></testcase>
  <testcase classname="setUpClass (test_b" name="B)" time="0"><error message="y">trace</error></testcase>
  <testcase classname="test_c.C" name="test_later" time="0"><skipped message="not here"/></testcase>
</testsuite>
"""


class JUnitCounts(unittest.TestCase):
    def run_on(self, text):
        with tempfile.TemporaryDirectory() as folder:
            report = Path(folder) / "report.xml"
            if text is not None:
                report.write_text(text)
            return subprocess.run([sys.executable, str(SCRIPT), str(report)], capture_output=True,
                                  text=True)

    def test_counts_passed_and_failed_cases(self):
        # ctest: a test its fixture kept from running failed; a disabled one is neither.
        for name, text, expected in (("ctest", CTEST, "2 2"), ("e2e", E2E, "1 2")):
            with self.subTest(name):
                done = self.run_on(text)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout.strip(), expected)

    def test_a_missing_or_broken_report_gives_no_counts(self):
        for name, text in (("missing", None), ("cut short", CTEST[:200]), ("empty", "")):
            with self.subTest(name):
                done = self.run_on(text)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, "")
                self.assertIn("junit_counts:", done.stderr)


if __name__ == "__main__":
    unittest.main()
