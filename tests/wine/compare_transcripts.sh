#!/usr/bin/env bash
# Runs one scenario in the native build and in the Windows build under Wine,
# each streaming its whole transcript with the scenes before and after into a
# file (--transcript), and holds when both files and both verdicts are the
# same. Streaming keeps a big scenario's run small and fast in both builds.
#   compare_transcripts.sh NATIVE_STANDIN WINDOWS_STANDIN SCENARIO OUT_FOLDER
set -uo pipefail
native=$1
windows=$2
scenario=$3
out=$4
name=$(basename "$scenario" .json)
mkdir -p "$out"

"$native" run --transcript "$out/$name.native.txt" "$scenario" >"$out/$name.native.out" 2>&1
# Wine's console writes CR LF; the transcript file is written in binary.
wine "$windows" run --transcript "$out/$name.windows.txt" "$scenario" 2>&1 | tr -d '\r' >"$out/$name.windows.out"
failed=0
for part in txt out; do
  if ! cmp -s "$out/$name.native.$part" "$out/$name.windows.$part"; then
    echo "FAIL the builds differ in $name.$part (<native >windows):"
    diff -u "$out/$name.native.$part" "$out/$name.windows.$part" | head -n 60
    failed=1
  fi
done
[ $failed = 0 ] && echo "PASS same transcript: $name ($(wc -l <"$out/$name.native.txt") lines)"
exit $failed
