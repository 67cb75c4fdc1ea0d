#!/usr/bin/env bash
# Runs one scenario with --print in the native build and in the Windows build
# under Wine, and holds when both print the same: transcripts, scenes, results.
#   compare_transcripts.sh NATIVE_STANDIN WINDOWS_STANDIN SCENARIO OUT_FOLDER
set -uo pipefail
native=$1
windows=$2
scenario=$3
out=$4
name=$(basename "$scenario" .json)
mkdir -p "$out"

if [ ! -x "$native" ]; then
  echo "FAIL no native stand-in at $native: build the native preset first"
  exit 1
fi
"$native" run --print "$scenario" >"$out/$name.native.txt" 2>&1
# Straight into a file: Wine's console writes CR LF.
wine "$windows" run --print "$scenario" >"$out/$name.windows.raw" 2>&1
tr -d '\r' <"$out/$name.windows.raw" >"$out/$name.windows.txt"
if diff -u "$out/$name.native.txt" "$out/$name.windows.txt" >"$out/$name.diff"; then
  echo "PASS same transcript: $name ($(wc -l <"$out/$name.native.txt") lines)"
else
  echo "FAIL the builds differ (<native >windows):"
  head -n 60 "$out/$name.diff"
  exit 1
fi
