#!/usr/bin/env bash
# Setup test of tests that need another build's files: holds when they are
# there, and otherwise says once which build makes them.
#   check_built.sh WHAT HOW FILE...   (WHAT: "the windows64 build"; HOW: the command that makes it)
set -uo pipefail
what=$1
how=$2
shift 2
missing=()
for file in "$@"; do
  [ -f "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL missing ${missing[*]}"
  echo "$how makes $what; the tests that need it are skipped."
  exit 1
fi
echo "PASS $what is there"
