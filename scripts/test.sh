#!/usr/bin/env bash
# The test command: installs what is missing, builds every tree and the release zips, then runs
# every test: the native unit tests with sanitizers and the fuzzers (briefly), the Windows unit
# tests under 64- and 32-bit Wine, the end-to-end suite under Wine on a private display (the
# release zips used from their unpacked folders among it), and the recording path again with the
# 32-bit programs. Ends with the line "N passed, N failed" and a non-zero status on any failure.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
mkdir -p build
passed=0
failed=0
skipped=0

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

# A stage this machine cannot run, with the reason; its tests count as skipped.
skip_stage() {
  echo "test: $1: skipped, $2"
  skipped=$((skipped + 1))
}

finish() {
  if [ "$skipped" -gt 0 ]; then
    echo "$passed passed, $failed failed, $skipped skipped"
  else
    echo "$passed passed, $failed failed"
  fi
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
  else
    count_stage "build of $tree" 0 1
  fi
done
# The release zips, which the end-to-end suite unpacks and uses; a second run must give the same
# bytes.
if "$repo/scripts/package.sh"; then
  count_stage "release package" 1 0
  cp dist/SHA256SUMS build/SHA256SUMS.first
  if "$repo/scripts/package.sh" >/dev/null && cmp -s build/SHA256SUMS.first dist/SHA256SUMS; then
    count_stage "release package, same bytes twice" 1 0
  else
    echo "test: a second package run gave other bytes:"; diff build/SHA256SUMS.first dist/SHA256SUMS || true
    count_stage "release package, same bytes twice" 0 1
  fi
else
  count_stage "release package" 0 1
fi

# Each tree's ctest writes a JUnit report; the Windows tree's tests run under Wine through its
# emulator, whose fixture owns the Wine prefix, the server and a private display.
export WINEDEBUG=-all
# The 32-bit programs need a kernel that runs 32-bit programs, for Wine's 32-bit half.
runs_32_bit=0
"$repo/scripts/runs-32-bit.sh" && runs_32_bit=1
no_32_bit="this machine's kernel runs no 32-bit programs (its 32-bit emulation is off), so Wine cannot run them"
ctest_trees=(native win64)
if [ "$runs_32_bit" = 1 ]; then ctest_trees+=(win32); else skip_stage "win32 unit tests" "$no_32_bit"; fi
for tree in "${ctest_trees[@]}"; do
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
# The recording path with the 32-bit programs: REC, the pause on a limit and the hot keys, the
# COM2 remote, Save and Load, and README's first ride from the x86 zip.
if [ "$runs_32_bit" = 0 ]; then
  skip_stage "e2e (32-bit programs)" "$no_32_bit"
elif built win32 && built release; then
  rm -f "$repo/build/e2e-x86.junit.xml"
  KESTROVA_E2E_JUNIT="$repo/build/e2e-x86.junit.xml" KESTROVA_WINDOWS_BUILD="$repo/build/win32" \
    KESTROVA_E2E_DIR="$repo/build/e2e-x86" \
    "$repo/tests/e2e/run.sh" test_recording.py test_remote.py test_files.py test_kept_rides.py \
      test_first_ride.py 2>&1 |
    tee build/e2e-x86.log || true
  count_junit "e2e (32-bit programs)" "$repo/build/e2e-x86.junit.xml"
fi

finish
