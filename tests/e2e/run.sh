#!/usr/bin/env bash
# Runs the end-to-end suite against existing builds: build/win64 (the Windows programs) and
# build/release (the native kestrova-cli); KESTROVA_WINDOWS_BUILD=build/win32 runs them with the
# 32-bit programs. Extra arguments select test files (globs).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export KESTROVA_WINDOWS_BUILD="${KESTROVA_WINDOWS_BUILD:-$repo/build/win64}"
export KESTROVA_CLI="${KESTROVA_CLI:-$repo/build/release/tools/cli/kestrova-cli}"
export KESTROVA_E2E_DIR="${KESTROVA_E2E_DIR:-$repo/build/e2e}"
exec /usr/bin/python3 "$repo/tests/e2e/run_e2e.py" "$@"
