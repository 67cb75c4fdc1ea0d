#!/usr/bin/env bash
# The unit tests' CTest names are GoogleTest's own names, the same on every
# build: none carries a parameter's printed value ("# GetParam() = ...", which
# for a struct shows its bytes, a heap address among them), and none of a
# parameterised test ends in a bare index, which a name generator replaces.
#   check_unit_test_names.sh CTEST BUILD_FOLDER
set -uo pipefail
names=$("$1" --test-dir "$2" -N -L '^unit$' | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "FAIL no unit tests listed"; exit 1; }
bad=$(grep -E '#|GetParam|/[0-9]+$' <<<"$names")
if [ -n "$bad" ]; then
  echo "FAIL unit test names that differ from build to build or name no case:"
  echo "$bad"
  exit 1
fi
echo "PASS every unit test name is GoogleTest's own"
