#!/usr/bin/env bash
# Runs the isolation suite, the same scenario three times: with the sound
# module, with a module whose activation dereferences null and with one whose
# activation never returns. Holds when CTest runs all three to the end, passes
# the sound run and names exactly the two broken runs as failed: the crash as
# a failure with a crash report (not a time-out), the endless one as a
# time-out.
#   check_isolation.sh CTEST SUITE_FOLDER
set -uo pipefail
ctest=$1
suite=$2
log="$suite/last-run.log"

"$ctest" --test-dir "$suite" -j 3 --output-on-failure >"$log" 2>&1
status=$?
cat "$log"

failed=$(sed -n '/The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) (\(.*\))$/\1 \2/p' "$log")
problems=()
[ "$status" -ne 0 ] || problems+=("CTest reported that all passed")
grep -q 'tests failed out of 3$' "$log" || problems+=("CTest did not run all three")
grep -Eq 'isolation\.sound_module \.+ +Passed' "$log" || problems+=("the sound run did not pass")
grep -Eq '^isolation\.crashing_module (Failed|SEGFAULT|Exception|OTHER_FAULT|Child aborted)$' <<<"$failed" ||
  problems+=("the crashing run was not reported as a failure by name")
# The crash itself, not a scenario that merely fails: CTest's, a sanitizer's
# or Wine's report of it, and no summary from a stand-in that lived on.
# Read from here-strings, not through a pipe: with pipefail, grep -q leaving
# at its first match kills an echo still writing a long report (SIGPIPE),
# and the pipeline fails although the report is there.
crash_output=$(sed -n '/isolation\.crashing_module \.*\*\*\*/,/^[0-9]*\/3 Test/p' "$log")
grep -Eq 'Exception: SegFault|runtime error: store to null pointer|AddressSanitizer: SEGV|standin: crashed with exception 0xc0000005' \
  <<<"$crash_output" || problems+=("the crashing run shows no crash report")
grep -Eq '^[0-9]+ passed, [0-9]+ failed' <<<"$crash_output" && problems+=("the crashing run did not crash")
grep -q '^isolation\.hanging_module Timeout$' <<<"$failed" ||
  problems+=("the hanging run was not reported as a time-out by name")
[ "$(grep -c . <<<"$failed")" -eq 2 ] || problems+=("other runs failed too: $failed")

echo
if [ ${#problems[@]} -eq 0 ]; then
  echo "PASS the crash and the hang fail by name and the sound run passes"
else
  printf 'FAIL %s\n' "${problems[@]}"
  exit 1
fi
