#!/usr/bin/env bash
# Packs the release ZIP from two builds made in differently named folders,
# and holds when both are the same bytes, SHA256SUMS matches, and the ZIP
# unpacks to its entries in their fixed order, dated at the build's moment:
# both widths' modules, each stripped, of its own machine and with its
# version resource (read back with the windres of that machine), the 64-bit
# converter, which converts every scene-file case under Wine to the bytes
# kept for it, and the texts, the notices holding each work's copyright and
# licence.
#   check_windows_zip.sh PACK_FIRST PACK_SECOND NAME VERSION EPOCH
set -uo pipefail
name=$3
version=$4
epoch=$5
source "$(dirname "${BASH_SOURCE[0]}")/pe_tools.sh"
source "$(dirname "${BASH_SOURCE[0]}")/release_checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vacuize-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
zip_name=$name-windows.zip
problems=()
pack_twice "$1" "$2" "$work" "$zip_name"

mkdir "$work/unpacked"
(cd "$work/unpacked" && TZ=UTC cmake -E tar xf "$work/first/$zip_name") || { echo "FAIL cannot unpack $zip_name"; exit 1; }
expected=$(printf "$name/%s\n" INSTALL.txt LICENSE.txt THIRD-PARTY-NOTICES.txt win32/vacuize.p win64/vacuize.p \
  win64/vacuize.exe)
expect_entries "$(cmake -E tar tf "$work/first/$zip_name")" "$expected"
while read -r entry; do
  file="$work/unpacked/$entry"
  [ -s "$file" ] || { problems+=("no $entry"); continue; }
  # ZIP keeps times to two seconds.
  age=$(($(stat -c %Y "$file") - epoch))
  [ "${age#-}" -le 2 ] || problems+=("$entry is dated $(date -u -d "@$(stat -c %Y "$file")"), not at the build's moment")
done <<<"$expected"

expect_machine() {  # FILE MACHINE
  local found
  found=$(pe_machine "$1")
  [ "$found" = "$2" ] || problems+=("$(basename "$(dirname "$1")")/$(basename "$1") is for machine $found, not $2")
  local sections
  sections=$($(pe_tool "$1" objdump) -h "$1" | awk '$2 ~ /^\.debug/ {print $2}')
  [ -z "$sections" ] || problems+=("$1 is not stripped: $(echo $sections)")
}

# A value of the version resource that check_module has read. From a
# here-string: with pipefail, grep -q leaving at its first match can kill an
# echo still writing, and fail the check although the value is there.
expect_value() {  # NAME TEXT
  grep -Eq "VALUE \"$1\", L?\"$2\"" <<<"$resource" || problems+=("$1 of $folder/vacuize.p is not \"$2\"")
}

check_module() {  # FOLDER MACHINE
  folder=$1
  local module="$work/unpacked/$name/$folder/vacuize.p"
  [ -f "$module" ] || return
  expect_machine "$module" "$2"
  resource=$($(pe_tool "$module" windres) -i "$module" -O rc 2>&1)
  echo "Version resource of $folder/vacuize.p:"
  echo "$resource"
  IFS=. read -r major minor patch <<<"$version"
  expect_value ProductName Vacuize
  expect_value ProductVersion "$version"
  expect_value FileVersion "$version"
  expect_value CompanyName KX-R
  expect_value InternalName 'pluginServer\.p'
  expect_value OriginalFilename 'vacuize\.p'
  expect_value LegalCopyright 'Copyright .* KX-R'
  grep -Eq "^ *FILEVERSION $major, $minor, $patch, 0$" <<<"$resource" ||
    problems+=("FILEVERSION of $folder/vacuize.p is not $major, $minor, $patch, 0")
}
check_module win32 i386
check_module win64 x86-64
converter=$work/unpacked/$name/win64/vacuize.exe
if [ -f "$converter" ]; then
  expect_machine "$converter" x86-64
  wine "$converter" --version | tr -d '\r' | grep -qx "vacuize $version" ||
    problems+=("the unpacked vacuize.exe --version does not say vacuize $version")
  expect_cases_converted "$work/converted" wine "$converter"
fi

expect_notices "$work/unpacked/$name/THIRD-PARTY-NOTICES.txt"
report "$zip_name is reproducible and unpacks to both modules of version $version, the converter, which converts every case, and the texts"
