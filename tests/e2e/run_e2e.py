#!/usr/bin/python3
"""Runs the end-to-end tests on one private display and Wine prefix, writes their results as
JUnit XML (KESTROVA_E2E_JUNIT, default: junit.xml in the run's folder), prints
"e2e: N passed, N failed" and exits non-zero on any failure."""

import os
import sys
import time
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402


class JUnitResult(unittest.TextTestResult):
    """A text result that also keeps each test's outcome and time for the XML report."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.cases = []  # (class name, test name, seconds, outcome, detail)
        self._started = 0.0

    def startTest(self, test):
        self._started = time.monotonic()
        super().startTest(test)

    def _add(self, test, outcome, detail=""):
        case_id = test.id()
        class_name, _, name = case_id.rpartition(".")
        self.cases.append((class_name or case_id, name, time.monotonic() - self._started, outcome,
                           detail))

    def addSuccess(self, test):
        super().addSuccess(test)
        self._add(test, "passed")

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._add(test, "failure", self._exc_info_to_string(err, test))

    def addError(self, test, err):
        super().addError(test, err)
        # A class set-up that failed reports itself as one error without a test method.
        self._add(test, "error", self._exc_info_to_string(err, test))

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._add(test, "skipped", reason)

    def addExpectedFailure(self, test, err):
        super().addExpectedFailure(test, err)
        self._add(test, "passed")

    def addUnexpectedSuccess(self, test):
        super().addUnexpectedSuccess(test)
        self._add(test, "failure", "unexpected success")


def write_junit(path, cases):
    suite = ET.Element("testsuite", name="e2e", tests=str(len(cases)),
                       failures=str(sum(c[3] == "failure" for c in cases)),
                       errors=str(sum(c[3] == "error" for c in cases)),
                       skipped=str(sum(c[3] == "skipped" for c in cases)),
                       time=f"{sum(c[2] for c in cases):.3f}")
    for class_name, name, seconds, outcome, detail in cases:
        case = ET.SubElement(suite, "testcase", classname=class_name, name=name,
                             time=f"{seconds:.3f}")
        if outcome != "passed":
            ET.SubElement(case, outcome, message=detail.splitlines()[-1] if detail else outcome)
            case[-1].text = detail
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    ET.ElementTree(suite).write(path, encoding="utf-8", xml_declaration=True)


def main():
    here = str(Path(__file__).resolve().parent)
    suite = unittest.TestSuite(unittest.defaultTestLoader.discover(here, pattern=pattern)
                               for pattern in sys.argv[1:] or ["test_*.py"])
    session = harness.Session()
    harness.SESSION = session
    junit = Path(os.environ.get("KESTROVA_E2E_JUNIT", session.dir / "junit.xml"))
    junit.unlink(missing_ok=True)
    result = None
    try:
        session.start()
        result = unittest.TextTestRunner(verbosity=2, resultclass=JUnitResult).run(suite)
    finally:
        session.close()
    write_junit(junit, result.cases)
    failed = sum(case[3] in ("failure", "error") for case in result.cases)
    passed = sum(case[3] == "passed" for case in result.cases)
    # Retries that kept a test green are worth seeing in the log, not only in the run's folder.
    for note in sorted(session.dir.glob("*_retries.txt")):
        for line in note.read_text().splitlines():
            print(f"e2e: retried: {line}")
    print(f"e2e: {passed} passed, {failed} failed")
    print(f"e2e: screenshots and logs in {session.dir}; results in {junit}")
    return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
