#!/usr/bin/env bash
# The sweeps' scenario files (1,000 activations in one load, 100 reloads,
# long and odd texts, each service withheld) hold with the native module and
# with the Windows module under Wine, and both builds print the same.
#   compare_under_wine.sh NATIVE_BUILD WINDOWS_STANDIN FOLDER
set -uo pipefail
native=$1
windows=$2
folder=$(mkdir -p "$3" && cd "$3" && pwd)
if [ ! -x "$native/write_sweep_scenarios" ]; then
  echo "FAIL no $native/write_sweep_scenarios: build the native preset first"
  exit 1
fi
rm -rf "$folder/scenarios"
mkdir -p "$folder/scenarios"
"$native/write_sweep_scenarios" "$folder/scenarios" || exit 1
# Run from the files' own folder, so that both transcripts name them alike.
cd "$folder/scenarios"
"$native/standin" run --print ./*.json >"$folder/native.log" 2>&1
native_status=$?
wine "$windows" run --print ./*.json >"$folder/windows.raw" 2>&1
windows_status=$?
tr -d '\r' <"$folder/windows.raw" >"$folder/windows.log"
status=0
tail -n 1 "$folder/native.log" | sed 's/^/native: /'
tail -n 1 "$folder/windows.log" | sed 's/^/under Wine: /'
[ "$native_status" -eq 0 ] && [ "$windows_status" -eq 0 ] || status=1
if ! diff -q "$folder/native.log" "$folder/windows.log" >/dev/null; then
  echo "FAIL the builds print differently: diff $folder/native.log $folder/windows.log"
  status=1
fi
exit $status
