#!/usr/bin/env bash
# A mutation run on the converter: each line of the mutants file writes one
# fault into the source (a text found exactly once in its file, replaced),
# builds the native tree, runs the converter's tests and puts the source
# back. A mutant is caught by the first failing test; the converter's
# unit tests and system-call sweeps run first, the scene-file and
# converter scripts only when those pass.
#   tools/mutate.sh [MUTANTS.tsv [FIRST [LAST]]]
# One line a mutant: its number, file:line, CAUGHT by TEST, SURVIVED or
# NOT BUILT, and the fault. Needs a native build (cmake --preset native).
set -uo pipefail
exec </dev/null  # the mutants come on a descriptor of their own
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mutants=${1:-$root/tools/converter_mutants.tsv}
first=${2:-1}
last=${3:-100000}
build=$root/build/native
jobs=${VACUIZE_JOBS:-6}
unit_filter='Platform*:Restore*:SceneFile*:Vacuize*'
sweep_filter='SweepSystemCalls.*:SweepSavedMeanwhile.*'
scratch=$(mktemp -d)
saved=""
target=""
restore() { if [ -n "$saved" ]; then cp "$saved" "$target"; saved=""; fi; }
trap 'restore; rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM

[ -d "$build" ] || { echo "no native build in $build: cmake --preset native first" >&2; exit 2; }
if ! git -C "$root" diff --quiet -- host; then
  echo "host/ has changes not committed: commit them first, so that each mutant starts from them" >&2
  exit 2
fi

# The first test a gtest run reports as failed, or nothing.
failed_gtest() { sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_./]*\).*/\1/p' "$1" | head -1; }

number=0 caught=0 survived=0 unbuilt=0
while IFS=$'\t' read -r -u 3 file original mutant fault; do
  case $file in '#'* | '') continue ;; esac
  number=$((number + 1))
  ((number < first || number > last)) && continue
  target=$root/$file
  if [ "$(grep -cF -- "$original" "$target")" -ne 1 ]; then
    echo "$number $file: the original text is not there once: $original"
    unbuilt=$((unbuilt + 1))
    continue
  fi
  line=$(grep -nF -- "$original" "$target" | cut -d: -f1)
  saved=$scratch/original
  cp "$target" "$saved"
  ORIGINAL=$original MUTANT=$mutant python3 - "$target" <<'PY'
import os, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(text.replace(os.environ["ORIGINAL"], os.environ["MUTANT"], 1))
PY
  result=""
  if ! cmake --build "$build" -j "$jobs" --target vacuize_tests vacuize_sweeps vacuize standin >"$scratch/build.log" 2>&1; then
    result="NOT BUILT"
    unbuilt=$((unbuilt + 1))
  else
    # The unit tests and the sweeps side by side: they use folders of their own.
    (cd "$root" && "$build/vacuize_tests" --gtest_filter="$unit_filter" --gtest_brief=1) >"$scratch/unit.log" 2>&1 &
    (cd "$root" && "$build/vacuize_sweeps" --gtest_filter="$sweep_filter" --gtest_brief=1) >"$scratch/sweep.log" 2>&1
    wait
    name=$(failed_gtest "$scratch/unit.log")
    if [ -z "$name" ] && ! grep -q '^\[  PASSED  \]' "$scratch/unit.log"; then name="the unit tests (crashed)"; fi
    if [ -z "$name" ]; then
      name=$(failed_gtest "$scratch/sweep.log")
      if [ -z "$name" ] && ! grep -q '^\[  PASSED  \]' "$scratch/sweep.log"; then name="the sweeps (crashed)"; fi
    fi
    if [ -z "$name" ]; then
      (cd "$root" && ctest --test-dir "$build" -j "$jobs" -R '^(scenefile|converter)\.' --timeout 300) >"$scratch/ctest.log" 2>&1
      name=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$scratch/ctest.log" | head -1)
    fi
    if [ -n "$name" ]; then
      result="CAUGHT by $name"
      caught=$((caught + 1))
    else
      result="SURVIVED"
      survived=$((survived + 1))
    fi
  fi
  restore
  echo "$number $file:$line $result: $fault"
done 3<"$mutants"
cmake --build "$build" -j "$jobs" >/dev/null 2>&1
echo "mutants: caught $caught, survived $survived, not built $unbuilt"
