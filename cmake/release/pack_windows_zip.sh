#!/usr/bin/env bash
# Packs the release ZIP for both Windows widths, reproducibly: every entry
# dated at the build's moment, in a fixed order, with fixed permissions and
# no owner or extra time fields; SHA256SUMS beside it names its checksum.
#   pack_windows_zip.sh OUT_FOLDER NAME EPOCH WIN32_MODULE WIN64_MODULE CONVERTER INSTALL_TEXT LICENCE NOTICES
# gives OUT_FOLDER/NAME-windows.zip, holding NAME/ with INSTALL.txt,
# LICENSE.txt, THIRD-PARTY-NOTICES.txt, win32/vacuize.p, win64/vacuize.p and
# win64/vacuize.exe (the converter, beside the module it loads by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/staging.sh"
out=$1
name=$2
epoch=$3
zip_name=$name-windows.zip
entries=(
  "$7 INSTALL.txt 644"
  "$8 LICENSE.txt 644"
  "$9 THIRD-PARTY-NOTICES.txt 644"
  "$4 win32/vacuize.p 644"
  "$5 win64/vacuize.p 644"
  "$6 win64/vacuize.exe 755"
)
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "$out/.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT

listed=()
for entry in "${entries[@]}"; do
  read -r file path mode <<<"$entry"
  stage_entry "$stage/$name" "$file" "$path" "$mode" "$epoch"
  listed+=("$name/$path")
done
rm -f "$out/$zip_name"
# ZIP stores local times: UTC makes the entries' dates the same everywhere.
(cd "$stage" && TZ=UTC zip -X -D -q "$out/$zip_name" "${listed[@]}")
record_checksum "$out" "$zip_name"
echo "$out/$zip_name"
