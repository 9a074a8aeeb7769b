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

# Adds the counts of a stage from its summary; a stage that gives none counts as one failure.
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

# Counts a ctest log, whose summary reads "NN% tests passed, F tests failed out of T".
count_ctest_log() {
  local name="$1" log="$2" line total bad
  line="$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)"
  total="$(sed -nE 's/.* out of ([0-9]+).*/\1/p' <<<"$line")"
  bad="$(sed -nE 's/.* ([0-9]+) tests failed out of.*/\1/p' <<<"$line")"
  if [ -n "$total" ]; then
    count_stage "$name" "$((total - bad))" "$bad"
  else
    count_stage "$name" "" ""
  fi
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

if built native; then
  ctest --test-dir build/native --output-on-failure -j 2 2>&1 | tee build/native.ctest.log || true
  count_ctest_log native build/native.ctest.log
fi

# The Windows unit tests, in a prefix of their own, on a private display: the window's tests
# create real windows.
export WINEDEBUG=-all
if built win64; then
  wine_prefix="$repo/build/wine-unit"
  if [ ! -f "$wine_prefix/system.reg" ]; then
    env -u DISPLAY WINEPREFIX="$wine_prefix" wineboot -i >/dev/null 2>&1 || true
  fi
  # A Wine server left from another display (the set-up above has none) would keep its desktop
  # there, and the tests' windows could not be created.
  WINEPREFIX="$wine_prefix" wineserver -k >/dev/null 2>&1 || true
  xvfb-run -a -s "-screen 0 1280x1024x24" env WINEPREFIX="$wine_prefix" \
    ctest --test-dir build/win64 --output-on-failure 2>&1 |
    tee build/win64.ctest.log || true
  WINEPREFIX="$wine_prefix" wineserver -k >/dev/null 2>&1 || true
  count_ctest_log win64 build/win64.ctest.log
fi

if built win64 && built release; then
  "$repo/tests/e2e/run.sh" 2>&1 | tee build/e2e.log || true
  line="$(grep -E '^e2e: [0-9]+ passed, [0-9]+ failed' build/e2e.log | tail -1 || true)"
  count_stage e2e "$(sed -nE 's/^e2e: ([0-9]+) passed.*/\1/p' <<<"$line")" \
    "$(sed -nE 's/.* ([0-9]+) failed.*/\1/p' <<<"$line")"
fi

finish
