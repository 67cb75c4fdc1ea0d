#!/usr/bin/env bash
# The same conversions with the Windows stand-in and module under Wine give
# the same bytes as the native ones: one PASS or FAIL line per case, then one
# for a batch of every kept scene given by absolute Unix paths (which the
# Windows build must not take for options) into --output-dir.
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

scenes=("$here"/samples/LWS/*.lws "$here"/samples/geometry/*.lws "$here"/scenes/*.lws)
batch() {
  local into=$1
  shift
  mkdir -p "$into"
  "$@" convert "${scenes[@]}" --output-dir "$into" --select-all --remove-bones --content "$here/samples" --jobs 3 \
    >"$into.log" 2>&1
}
batch "$folder/native/batch" "$native"
native_code=$?
batch "$folder/windows/batch" wine "$windows"
windows_code=$?
if [ $native_code -eq 0 ] && [ $windows_code -eq 0 ] && [ -n "$(ls -A "$folder/native/batch")" ] &&
  diff -r "$folder/native/batch" "$folder/windows/batch" >/dev/null &&
  grep -q "^total: ${#scenes[@]} scenes, ${#scenes[@]} done (0 up to date), 0 failed" "$folder/windows/batch.log"; then
  echo "PASS same converted scenes in a batch of ${#scenes[@]} by absolute paths"
else
  echo "FAIL same converted scenes in a batch (exit $native_code and $windows_code; see $folder/windows/batch.log)"
  status=1
fi
exit $status
