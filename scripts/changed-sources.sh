#!/usr/bin/env bash
# Prints, one a line and as absolute paths, the C++ sources of src/ and tools/ that this work
# changed against the last commit of main it started from (the merge base, so that main moving on
# does not count): committed, staged, unstaged and new files, and for each changed header the .cpp
# files that include it. Without a main branch (a clone of one branch) it compares with HEAD.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
base=""
for ref in main origin/main; do
  if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
    base="$(git merge-base HEAD "$ref")"
    break
  fi
done
if [ -z "$base" ]; then
  echo "changed-sources: no main branch; comparing with HEAD" >&2
  base=HEAD
fi
{
  git diff --name-only --diff-filter=d "$base" -- src tools
  git ls-files --others --exclude-standard -- src tools
} | sort -u | while read -r file; do
  case "$file" in
    *.cpp) echo "$repo/$file" ;;
    *.h)
      # An include names the header by its path under src/ or, inside its own folder, by its name.
      grep -rlE --include='*.cpp' "^#include \"([^\"]*/)?$(basename "$file" | sed 's/\./\\./g')\"" src tools |
        sed "s|^|$repo/|" ;;
  esac
done | sort -u
