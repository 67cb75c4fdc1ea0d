#!/usr/bin/env bash
# Runs every case of cases.tsv through one `vacuize convert` and writes the
# results into a folder, NAME.lws and NAME.lws.vacuize.json each:
#   convert_cases.sh OUTPUT_FOLDER STANDIN [ARGUMENTS BEFORE THE CASE'S]...
# The program may be a wrapper (the Windows one runs under Wine).
# Exits non-zero when a case does not exit 0.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
output=$1
shift
mkdir -p "$output"
status=0
while IFS=$'\t' read -r -a fields; do
  [ "${#fields[@]}" -eq 0 ] && continue
  case "${fields[0]}" in '#'*) continue ;; esac
  name=${fields[0]}
  "$@" convert "${fields[1]}" -o "$output/$name.lws" "${fields[@]:2}" >"$output/$name.log" 2>&1 ||
    { echo "case $name: exit $?" >&2; status=1; }
done <cases.tsv
exit $status
