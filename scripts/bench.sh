#!/usr/bin/env bash
# Builds the release tree and runs every benchmark, printing its figures.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
"$repo/scripts/build.sh" release
found=0
while IFS= read -r bench; do
  found=1
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2
done < <(find build/release/tests/bench -maxdepth 1 -type f -executable -name '*_bench' | sort)
if [ "$found" -eq 0 ]; then echo "bench: no benchmarks were built" >&2; exit 1; fi
# What a recording costs under Wine: the Windows programs on a private display and prefix.
"$repo/scripts/build.sh" win64
echo "== recording_cpu"
KESTROVA_WIN64_BUILD="$repo/build/win64" KESTROVA_E2E_DIR="$repo/build/bench" \
  /usr/bin/python3 "$repo/tests/bench/recording_cpu.py"
