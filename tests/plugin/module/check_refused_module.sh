#!/usr/bin/env bash
# Runs a scenario with a module the stand-in must refuse before it loads
# anything: a fifo, a folder, a device or a given file. Holds when the run
# ends at once (well within 20 s) with exit code 2 and the expected reason.
#   check_refused_module.sh fifo|folder|device|MODULE_FILE REASON_PATTERN STANDIN_COMMAND...
set -uo pipefail
kind=$1
reason=$2
shift 2
scenario=tests/plugin/scenarios/run_two_objects_default_options.json
work=$(mktemp -d "${TMPDIR:-/tmp}/vacuize-refused.XXXXXX")
trap 'rm -rf "$work"' EXIT

case "$kind" in
  fifo) module="$work/vacuize.p" && mkfifo "$module" ;;
  folder) module="$work/vacuize.p" && mkdir "$module" ;;
  device) module=/dev/zero ;;
  *) module=$kind ;;
esac
[ -e "$module" ] || { echo "FAIL no module at $module"; exit 1; }

timeout 20 "$@" run --module "$module" "$scenario" >"$work/out" 2>&1
status=$?
tr -d '\r' <"$work/out"
if [ "$status" -eq 124 ]; then
  echo "FAIL the stand-in still ran after 20 s with $kind as its module"
elif [ "$status" -ne 2 ]; then
  echo "FAIL exit code $status, expected 2"
elif ! tr -d '\r' <"$work/out" | grep -Eq -- "$reason"; then
  echo "FAIL no reason matching: $reason"
else
  echo "PASS $kind refused with exit code 2"
  exit 0
fi
exit 1
