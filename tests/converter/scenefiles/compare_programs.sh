#!/usr/bin/env bash
# `vacuize convert` and the old `standin convert` give the bytes kept in
# expected/ on every case of cases.tsv: one PASS or FAIL line per case.
#   compare_programs.sh VACUIZE STANDIN FOLDER
set -uo pipefail
vacuize=$1
standin=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$(mkdir -p "$3" && cd "$3" && pwd)
rm -rf "$folder/vacuize" "$folder/standin"
"$here/convert_cases.sh" "$folder/vacuize" "$vacuize"
"$here/convert_cases.sh" "$folder/standin" "$standin"
status=0
while IFS=$'\t' read -r name _; do
  case "$name" in '' | '#'*) continue ;; esac
  same=yes
  for file in "$name.lws" "$name.lws.vacuize.json"; do
    cmp -s "$here/expected/$file" "$folder/vacuize/$file" || same=no
    cmp -s "$here/expected/$file" "$folder/standin/$file" || same=no
  done
  if [ $same = yes ]; then
    echo "PASS vacuize and standin convert give the expected bytes: $name"
  else
    echo "FAIL $name differs from expected/ (see $folder/vacuize/$name.log and $folder/standin/$name.log)"
    status=1
  fi
done <"$here/cases.tsv"
exit $status
