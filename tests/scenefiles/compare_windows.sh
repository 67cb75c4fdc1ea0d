#!/usr/bin/env bash
# The same conversions with the Windows stand-in and module under Wine give
# the same bytes as the native ones: one PASS or FAIL line per case.
#   compare_windows.sh NATIVE_STANDIN WINDOWS_STANDIN FOLDER
# (results and logs go below FOLDER; exits non-zero when a case differs)
set -uo pipefail
native=$1
windows=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$(mkdir -p "$3" && cd "$3" && pwd)
if [ ! -x "$native" ]; then
  echo "FAIL no native stand-in at $native: build the native preset first"
  exit 1
fi
rm -rf "$folder/native" "$folder/windows"
"$here/convert_cases.sh" "$folder/native" "$native"
"$here/convert_cases.sh" "$folder/windows" wine "$windows"
status=0
while IFS=$'\t' read -r name _; do
  case "$name" in '' | '#'*) continue ;; esac
  if cmp -s "$folder/native/$name.lws" "$folder/windows/$name.lws" &&
    cmp -s "$folder/native/$name.lws.vacuize.json" "$folder/windows/$name.lws.vacuize.json" &&
    [ -s "$folder/native/$name.lws" ]; then
    echo "PASS same converted scene: $name"
  else
    echo "FAIL same converted scene: $name (see $folder/windows/$name.log)"
    status=1
  fi
done <"$here/cases.tsv"
exit $status
