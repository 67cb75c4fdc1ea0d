#!/usr/bin/env bash
# Packs the release ZIP for both Windows widths, reproducibly: every entry
# dated at the build's moment, in a fixed order, with fixed permissions and
# no owner or extra time fields; SHA256SUMS beside it names its checksum.
#   pack_release.sh OUT_FOLDER NAME EPOCH WIN32_MODULE WIN64_MODULE CONVERTER INSTALL_TEXT LICENCE
# gives OUT_FOLDER/NAME-windows.zip, holding NAME/ with INSTALL.txt,
# LICENSE.txt, win32/vacuize.p, win64/vacuize.p and win64/standin.exe (the
# converter, beside the module it loads by default).
set -euo pipefail
out=$1
name=$2
epoch=$3
zip_name=$name-windows.zip
entries=(
  "$7 INSTALL.txt"
  "$8 LICENSE.txt"
  "$4 win32/vacuize.p"
  "$5 win64/vacuize.p"
  "$6 win64/standin.exe"
)
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "$out/.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT

listed=()
for entry in "${entries[@]}"; do
  read -r file path <<<"$entry"
  [ -f "$file" ] || { echo "pack_release: no $file for $path" >&2; exit 1; }
  mkdir -p "$stage/$name/$(dirname "$path")"
  cp "$file" "$stage/$name/$path"
  case "$path" in *.exe) chmod 755 "$stage/$name/$path" ;; *) chmod 644 "$stage/$name/$path" ;; esac
  touch -d "@$epoch" "$stage/$name/$path"
  listed+=("$name/$path")
done
rm -f "$out/$zip_name"
# ZIP stores local times: UTC makes the entries' dates the same everywhere.
(cd "$stage" && TZ=UTC zip -X -D -q "$out/$zip_name" "${listed[@]}")
(cd "$out" && sha256sum "$zip_name" >SHA256SUMS)
echo "$out/$zip_name"
