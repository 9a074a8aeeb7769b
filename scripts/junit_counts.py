#!/usr/bin/python3
"""Prints "PASSED FAILED" for a JUnit XML report (ctest --output-junit, or the e2e runner's).

A test case passes when it has no failure, error or skipped element. A skipped case counts as
neither, except one that ctest did not run (status "notrun": its program is missing or its
fixture failed), which counts as failed. A report that is missing or unreadable exits 1."""

import sys
import xml.etree.ElementTree as ET


def counts(path):
    root = ET.parse(path).getroot()
    passed = failed = 0
    for case in root.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.find("skipped") is not None:
            if case.get("status") == "notrun":
                failed += 1
        else:
            passed += 1
    return passed, failed


def main():
    if len(sys.argv) != 2:
        print("usage: junit_counts.py REPORT.xml", file=sys.stderr)
        return 2
    try:
        passed, failed = counts(sys.argv[1])
    except (OSError, ET.ParseError) as error:
        print(f"junit_counts: {error}", file=sys.stderr)
        return 1
    print(passed, failed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
