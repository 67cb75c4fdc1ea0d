#!/usr/bin/env bash
# Builds the module twice, each time from scratch in a fresh folder of its
# own, and compares the two files byte for byte.
#   check_reproducible.sh SOURCE_DIR MODULE_FILE_NAME CONFIGURE_ARGUMENTS...
set -uo pipefail
source_dir=$1
module=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/vacuize-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

for build in first second-build; do
  echo "Building $module in $work/$build"
  if ! { cmake -S "$source_dir" -B "$work/$build" "$@" &&
         cmake --build "$work/$build" --target vacuize_module -j 4; } >"$work/$build.log" 2>&1; then
    echo "FAIL the build in $build failed:"
    tail -n 30 "$work/$build.log"
    exit 1
  fi
done
if cmp "$work/first/$module" "$work/second-build/$module"; then
  echo "PASS two clean builds give the same $module ($(stat -c %s "$work/first/$module") bytes)"
else
  echo "FAIL the two builds differ in $(cmp -l "$work/first/$module" "$work/second-build/$module" | wc -l) bytes"
  exit 1
fi
