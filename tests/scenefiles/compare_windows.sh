#!/usr/bin/env bash
# The same conversions with the Windows stand-in and module under Wine give
# the same bytes as the native ones: one PASS or FAIL line per case.
#   compare_windows.sh FOLDER   (results and logs go below FOLDER)
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
set +e
here="$ROOT/tests/scenefiles"
folder=$(mkdir -p "$1" && cd "$1" && pwd)
rm -rf "$folder/native" "$folder/windows"
"$here/convert_cases.sh" "$folder/native" "$NATIVE/standin"
DISPLAY= "$here/convert_cases.sh" "$folder/windows" wine "$WINDOWS/standin.exe"
while IFS=$'\t' read -r name _; do
  case "$name" in '' | '#'*) continue ;; esac
  if cmp -s "$folder/native/$name.lws" "$folder/windows/$name.lws" &&
    cmp -s "$folder/native/$name.lws.vacuize.json" "$folder/windows/$name.lws.vacuize.json" &&
    [ -s "$folder/native/$name.lws" ]; then
    echo "PASS same converted scene: $name"
  else
    echo "FAIL same converted scene: $name (see $folder/windows/$name.log)"
  fi
done <"$here/cases.tsv"
