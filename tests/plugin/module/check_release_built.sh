#!/usr/bin/env bash
# Setup test of the release archives' checks: holds when the release builds
# they pack from are there, and otherwise says once how to make them.
#   check_release_built.sh FILE...
set -uo pipefail
missing=()
for file in "$@"; do
  [ -f "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL missing ${missing[*]}"
  echo "scripts/package or scripts/test makes the release builds (build_releases in scripts/common.sh); the tests that need them are skipped."
  exit 1
fi
echo "PASS the release builds are there"
