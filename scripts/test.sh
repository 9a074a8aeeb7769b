#!/usr/bin/env bash
# The test command: installs what is missing, builds every tree, then runs every test: the native
# unit tests with sanitizers and the fuzzers (briefly), the Windows unit tests under Wine, and the
# end-to-end suite under Wine on a private display. Ends with the line "N passed, N failed" and a
# non-zero status on any failure.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
mkdir -p build
passed=0
failed=0

# Adds the counts of a stage from its JUnit report; a stage without one counts as one failure.
count_junit() {
  local name="$1" report="$2" result
  if ! result="$(python3 "$repo/scripts/junit_counts.py" "$report")"; then
    count_stage "$name" "" ""
    return
  fi
  # A report without a single test means the stage found nothing to run.
  if [ "$result" = "0 0" ]; then result=" "; fi
  count_stage "$name" "${result% *}" "${result#* }"
}

count_stage() {
  local name="$1" stage_passed="$2" stage_failed="$3"
  if [ -z "$stage_passed" ] || [ -z "$stage_failed" ]; then
    echo "test: $name gave no result"
    failed=$((failed + 1))
    return
  fi
  echo "test: $name: $stage_passed passed, $stage_failed failed"
  passed=$((passed + stage_passed))
  failed=$((failed + stage_failed))
}

finish() {
  echo "$passed passed, $failed failed"
  if [ "$failed" -eq 0 ]; then exit 0; fi
  exit 1
}

# A tree that does not build counts as one failure; the tests of the other trees still run.
built() { [ -f "build/$1.built" ]; }
"$repo/scripts/install-deps.sh"
for tree in native win64 win32 release; do
  rm -f "build/$tree.built"
  if "$repo/scripts/build.sh" "$tree"; then
    touch "build/$tree.built"
    [ "$tree" = win32 ] && count_stage "win32 compile-and-link" 1 0
  else
    count_stage "build of $tree" 0 1
  fi
done

# Each tree's ctest writes a JUnit report; the Windows tree's tests run under Wine through its
# emulator, whose fixture owns the Wine prefix, the server and a private display.
export WINEDEBUG=-all
for tree in native win64; do
  if built "$tree"; then
    rm -f "build/$tree.junit.xml"
    ctest --test-dir "build/$tree" --output-on-failure -j 2 --output-junit "$repo/build/$tree.junit.xml" \
      2>&1 | tee "build/$tree.ctest.log" || true
    count_junit "$tree" "build/$tree.junit.xml"
  fi
done

if built win64 && built release; then
  export KESTROVA_E2E_JUNIT="$repo/build/e2e.junit.xml"
  rm -f "$KESTROVA_E2E_JUNIT"
  "$repo/tests/e2e/run.sh" 2>&1 | tee build/e2e.log || true
  count_junit e2e "$KESTROVA_E2E_JUNIT"
fi

finish
