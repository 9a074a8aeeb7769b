#!/usr/bin/env bash
# The test command: installs what is missing, builds every tree and the release zips, then runs
# every test: the native unit tests with sanitizers and the fuzzers (briefly), the journal's and
# the stream's tests with the thread sanitizer, the Windows unit tests under 64- and 32-bit Wine,
# the end-to-end suite under Wine on a private display (the release zips used from their unpacked
# folders among it), and the recording path again with the 32-bit programs. Ends with the line
# "N passed, N failed" and a non-zero status on any failure.
#
# scripts/test.sh --quick: the tier for a change on its way, a few minutes with a warm build: the
# native tree built, its unit tests, the format and layer checks, and clang-tidy on the sources
# changed against main (scripts/changed-sources.sh). The same last line and status.
set -euo pipefail
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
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

# Runs the tests of one tree that ctest selects with further arguments and counts them as a stage
# from the JUnit report it writes to build/REPORT.junit.xml (its log beside it).
ctest_stage() {
  local name="$1" tree="$2" report="$3"
  shift 3
  rm -f "build/$report.junit.xml"
  ctest --test-dir "build/$tree" --output-on-failure -j 2 --output-junit "$repo/build/$report.junit.xml" \
    "$@" 2>&1 | tee "build/$report.ctest.log" || true
  count_junit "$name" "build/$report.junit.xml"
}

# A tree that does not build counts as one failure; the tests of the other trees still run.
built() { [ -f "build/$1.built" ]; }
build_trees() {
  local tree
  for tree in "$@"; do
    rm -f "build/$tree.built"
    if "$repo/scripts/build.sh" "$tree"; then
      touch "build/$tree.built"
    else
      count_stage "build of $tree" 0 1
    fi
  done
}
"$repo/scripts/install-deps.sh"

if [ "$quick" = 1 ]; then
  build_trees native
  if built native; then
    ctest_stage "native unit tests" native quick-unit -L '^unit$'
    ctest_stage "format and layers" native quick-checks -R '^(format_check|layer_check)$'
    # clang-tidy as the clang_tidy test runs it, on the changed files that the native tree
    # compiles (the Windows third is the win64 tree's clang_tidy_windows).
    mapfile -t changed < <("$repo/scripts/changed-sources.sh" | while read -r file; do
      if grep -qF "\"file\": \"$file\"" build/native/compile_commands.json; then echo "$file"; fi
    done)
    if [ ${#changed[@]} -eq 0 ]; then
      echo "test: clang-tidy: no source of the native tree changed"
    else
      files="$(printf '%s\n' "${changed[@]}" | sed 's/[.]/\\./g' | paste -sd '|')"
      if run-clang-tidy -p build/native -j 2 -quiet "^($files)\$" 2>&1 | tee build/quick-tidy.log; then
        count_stage "clang-tidy on ${#changed[@]} changed files" 1 0
      else
        count_stage "clang-tidy on ${#changed[@]} changed files" 0 1
      fi
    fi
  fi
  finish
fi

build_trees native tsan win64 win32 release
# The release zips, which the end-to-end suite unpacks and uses. The release is built a second time
# from a copy of the sources in another folder, with fresh build folders of its own, and must give
# the same bytes: configuring, linking, stripping and packing are done again, not only the
# packing. ccache stays on (its objects are keyed by the compiler's whole input): compiling the
# programs again would cost the suite minutes.
if "$repo/scripts/package.sh"; then
  count_stage "release package" 1 0
  second="$repo/build/second-release"
  rm -rf "$second"
  mkdir -p "$second/kestrova"
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$second/kestrova"
  if "$second/kestrova/scripts/package.sh" >"$second.log" 2>&1 &&
    cmp -s dist/SHA256SUMS "$second/kestrova/dist/SHA256SUMS"; then
    count_stage "release package, same bytes from a second build elsewhere" 1 0
    rm -rf "$second"
  else
    echo "test: the second build of the release gave other bytes (or failed: $second.log):"
    diff dist/SHA256SUMS "$second/kestrova/dist/SHA256SUMS" || true
    count_stage "release package, same bytes from a second build elsewhere" 0 1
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
# The end-to-end tests that the win64 tree lists run below through their own runner.
for tree in "${ctest_trees[@]}"; do
  if built "$tree"; then ctest_stage "$tree" "$tree" "$tree" -LE '^e2e$'; fi
done
# The thread sanitizer over the tests of what runs on threads of its own: the journal writer and the
# live stream (their suites' names begin with RideJournal and LiveStream).
if built tsan; then
  TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
    ctest_stage "thread sanitizer" tsan tsan -R '^(RideJournal|LiveStream)[A-Za-z0-9_]*[.]'
fi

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
