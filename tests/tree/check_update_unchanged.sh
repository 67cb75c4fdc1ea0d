#!/usr/bin/env bash
# `standin run --update` over the shipped scenarios changes no file: each
# expectation already holds, and what is not an expectation keeps its bytes.
# The files are copied into a folder of the build first, so that the run
# never writes into the source tree.
#   check_update_unchanged.sh STANDIN SCENARIO_FOLDER WORK_FOLDER
set -uo pipefail
standin=$1
scenarios=$2
work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$scenarios"/*.json "$work"/ || exit 1
"$standin" run --update "$work"/*.json >"$work/update.log" 2>&1
status=$?
tail -n 1 "$work/update.log"
if [ "$status" -ne 0 ]; then
  echo "FAIL standin run --update failed:"
  grep -v '^PASS ' "$work/update.log"
  exit 1
fi
changed=0
for file in "$scenarios"/*.json; do
  if ! cmp -s "$file" "$work/$(basename "$file")"; then
    echo "FAIL --update changed $(basename "$file"):"
    diff -u "$file" "$work/$(basename "$file")" | head -n 40
    changed=$((changed + 1))
  fi
done
[ "$changed" -eq 0 ] || { echo "FAIL --update changed $changed files"; exit 1; }
echo "PASS --update changed none of the $(ls "$scenarios"/*.json | wc -l) scenarios"
