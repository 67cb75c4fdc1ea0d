#!/usr/bin/env bash
# Setup test of the Windows flavours: holds when another build's files that
# their tests need are there, and otherwise says once which build to make.
#   check_built.sh PRESET FILE...
set -uo pipefail
preset=$1
shift
missing=()
for file in "$@"; do
  [ -f "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL missing ${missing[*]}"
  echo "Build the $preset preset first (cmake --preset $preset && cmake --build build/$preset); the tests that need it are skipped."
  exit 1
fi
echo "PASS the $preset build is there"
