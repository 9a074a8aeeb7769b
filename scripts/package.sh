#!/usr/bin/env bash
# Builds the release: dist/kestrova-VERSION-windows-x64.zip, dist/kestrova-VERSION-windows-x86.zip
# and dist/SHA256SUMS. Each zip holds one folder kestrova-VERSION/ with the three programs
# (stripped), README.txt and LICENSE.txt in CRLF. The same commit gives the same bytes. A run that
# fails says why and leaves nothing half-written in dist/.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
dist="$repo/dist"

fail() {
  echo "package: $*" >&2
  exit 1
}

# The version as the project states it: project(Kestrova VERSION N.N.N ...) in CMakeLists.txt.
version="$(sed -n 's/^project(Kestrova VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "the project version '$version' in CMakeLists.txt is not of the form N.N.N"

mkdir -p "$dist" 2>/dev/null || fail "cannot make the folder $dist"
probe="$(mktemp "$dist/.writable.XXXXXX" 2>/dev/null)" || fail "cannot write into $dist"
rm -f "$probe"

"$repo/scripts/install-deps.sh"
for tree in dist-x64 dist-x86; do
  "$repo/scripts/build.sh" "$tree" || fail "the tree build/$tree did not build"
done

work="$(mktemp -d)"
partial=()
cleanup() {
  rm -rf "$work"
  # Only what this run began and did not finish.
  if [ ${#partial[@]} -gt 0 ]; then rm -f "${partial[@]}"; fi
}
trap cleanup EXIT

# Text files for Windows: the version filled in, CRLF line ends.
windows_text() { sed -e "s/@VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"; }

zips=()
for arch in x64 x86; do
  case "$arch" in
    x64) tree=build/dist-x64 strip=x86_64-w64-mingw32-strip ;;
    x86) tree=build/dist-x86 strip=i686-w64-mingw32-strip ;;
  esac
  folder="$work/$arch/kestrova-$version"
  mkdir -p "$folder"
  for program in src/ui/Kestrova.exe tools/cli/kestrova-cli.exe tools/ridesim/ridesim.exe; do
    # strip writes the time into the program's header unless SOURCE_DATE_EPOCH fixes it; 0 is what
    # the linker leaves there.
    SOURCE_DATE_EPOCH=0 "$strip" -o "$folder/$(basename "$program")" "$tree/$program" ||
      fail "cannot strip $tree/$program"
    # A program that names the folder it was built in would differ from one built elsewhere.
    if grep -q -F "$repo/" "$folder/$(basename "$program")"; then
      fail "$tree/$program names the build folder $repo"
    fi
  done
  windows_text packaging/README.txt "$folder/README.txt"
  windows_text LICENSE "$folder/LICENSE.txt"
  zip="kestrova-$version-windows-$arch.zip"
  partial+=("$dist/.$zip.part")
  /usr/bin/python3 packaging/release_zip.py write "$dist/.$zip.part" "$folder" || fail "cannot write $zip"
  /usr/bin/python3 packaging/release_zip.py check "$dist/.$zip.part" "$arch" || fail "$zip is not as released"
  zips+=("$zip")
done

partial+=("$dist/.SHA256SUMS.part")
(cd "$dist" && for zip in "${zips[@]}"; do
  sha256sum ".$zip.part" | sed "s/\.$zip\.part\$/$zip/"
done) >"$dist/.SHA256SUMS.part" || fail "cannot write SHA256SUMS"
for zip in "${zips[@]}"; do mv -f "$dist/.$zip.part" "$dist/$zip"; done
mv -f "$dist/.SHA256SUMS.part" "$dist/SHA256SUMS"
partial=()
for zip in "${zips[@]}"; do echo "package: dist/$zip ($(stat -c %s "$dist/$zip") bytes)"; done
echo "package: dist/SHA256SUMS"
