#!/usr/bin/env bash
# Setup test of the Linux archive's check: holds when both Release builds it
# packs from are there, and otherwise says once how to make them.
#   check_release_built.sh FILE...
set -uo pipefail
missing=()
for file in "$@"; do
  [ -f "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL missing ${missing[*]}"
  echo "scripts/package or scripts/test makes the Linux release builds; the tests that need them are skipped."
  exit 1
fi
echo "PASS both Linux release builds are there"
