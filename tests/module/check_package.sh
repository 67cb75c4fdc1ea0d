#!/usr/bin/env bash
# Builds the release ZIP into a fresh folder, unpacks it and reads the
# module's version resource back.
#   check_package.sh CPACK_CONFIG PACKAGE_NAME VERSION
set -uo pipefail
config=$1
package=$2
version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/vacuize-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
problems=()

if ! cpack --config "$config" -B "$work" >"$work/cpack.log" 2>&1; then
  echo "FAIL cpack failed:"
  cat "$work/cpack.log"
  exit 1
fi
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$work/$package.zip") || { echo "FAIL cannot unpack $package.zip"; exit 1; }
echo "$package.zip holds:"
(cd "$work/unpacked" && find . -type f | sort)

folder="$work/unpacked/$package"
for file in vacuize.p INSTALL.txt LICENSE.txt; do
  [ -s "$folder/$file" ] || problems+=("no $file in $package/")
done
module="$folder/vacuize.p"
if [ -f "$module" ]; then
  resource=$(i686-w64-mingw32-windres -i "$module" -O rc 2>&1)
  echo "Version resource:"
  echo "$resource"
  IFS=. read -r major minor patch <<<"$version"
  expect_value() {  # NAME TEXT
    echo "$resource" | grep -Eq "VALUE \"$1\", L?\"$2\"" || problems+=("$1 is not \"$2\"")
  }
  expect_value ProductName Vacuize
  expect_value ProductVersion "$version"
  expect_value FileVersion "$version"
  expect_value CompanyName KX-R
  expect_value InternalName 'pluginServer\.p'
  expect_value OriginalFilename 'vacuize\.p'
  expect_value LegalCopyright 'Copyright .* KX-R'
  echo "$resource" | grep -Eq "^ *FILEVERSION $major, $minor, $patch, 0$" ||
    problems+=("FILEVERSION is not $major, $minor, $patch, 0")
  sections=$(i686-w64-mingw32-objdump -h "$module" | awk '$2 ~ /^\.debug/ {print $2}')
  [ -z "$sections" ] || problems+=("the module is not stripped: $(echo $sections)")
fi

echo
if [ ${#problems[@]} -eq 0 ]; then
  echo "PASS $package.zip unpacks to a stripped vacuize.p of version $version, with its texts"
else
  printf 'FAIL %s\n' "${problems[@]}"
  exit 1
fi
