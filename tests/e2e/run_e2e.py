#!/usr/bin/python3
"""Runs the end-to-end tests on one private display and Wine prefix, prints
"e2e: N passed, N failed" and exits non-zero on any failure."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402


def main():
    pattern = sys.argv[1] if len(sys.argv) > 1 else "test_*.py"
    suite = unittest.defaultTestLoader.discover(str(Path(__file__).resolve().parent), pattern=pattern)
    session = harness.Session()
    harness.SESSION = session
    try:
        session.start()
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        session.close()
    failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
    passed = result.testsRun - failed - len(result.skipped)
    print(f"e2e: {passed} passed, {failed} failed")
    print(f"e2e: screenshots and logs in {session.dir}")
    return 1 if failed or result.testsRun == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
