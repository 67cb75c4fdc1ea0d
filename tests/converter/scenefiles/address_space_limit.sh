#!/usr/bin/env bash
# The Release converter under an address-space limit (ulimit -v; the
# sanitizer build cannot run under one): every run ends, with its result or
# with a line that says the scene ran out of memory (exit 2, nothing
# written), and a scene that fits converts to the bytes it has without the
# limit. A run that has not ended after a minute fails (exit 124).
#   address_space_limit.sh VACUIZE FOLDER [KIBIBYTES]   (640 MiB by default: a
# 1.5M-object flat scene fits, 2.2M and 3M do not)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
vacuize=$1
work=$(mkdir -p "$2" && cd "$2" && pwd)/address-space-limit.$$
limit=${3:-655360}
rm -rf "$work"
mkdir -p "$work/out"
trap 'rm -rf "$work"' EXIT
status=0
pass() { echo "PASS $1"; }
fail() {
  echo "FAIL $1"
  sed 's/^/    /' "$work/log" | tail -n 5
  status=1
}
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

cp "$here/samples/LWS/simple_cube.lwo" "$work/"
# A flat scene of N objects, two lines each: the most objects for its bytes.
flat_scene() {
  awk -v n="$2" 'BEGIN { printf "LWSC\n5\n\n"
    for (k = 0; k < n; k++) printf "LoadObjectLayer 1 %08x simple_cube.lwo\nShadowOptions 7\n\n", 268435456 + k
    printf "AmbientColor 1 1 1\n" }' >"$1"
}
limited() { (ulimit -v "$limit" && exec timeout 60 "$vacuize" "$@") >"$work/log" 2>&1; }
nothing_written() { [ -z "$(ls -A "$work/out")" ]; }
out_of_memory() { grep -qF "vacuize: $1: out of memory: $2 it needs more memory than this process may have" "$work/log"; }
# The plug-in's own memory may run out first: it then leaves the objects as
# they are and says so, and the run is refused (exit 1).
plugin_out_of_memory() {
  grep -qE "vacuize: $1: Vacuize stopped: [0-9]+ objects were left unchanged: not enough memory\.$" "$work/log" &&
    grep -qF "vacuize: $1: nothing written" "$work/log"
}

# A scene that fits: the bytes of a run without the limit.
flat_scene "$work/small.lws" 20000
"$vacuize" convert "$work/small.lws" -o "$work/reference.lws" --select-all >/dev/null 2>&1 ||
  { echo "FAIL the small scene without the limit"; exit 1; }
limited convert "$work/small.lws" -o "$work/out/small.lws" --select-all
code=$?
check "a scene that fits the limit converts to the bytes it has without it" \
  eval '[ $code -eq 0 ] && cmp -s "$work/reference.lws" "$work/out/small.lws" &&
        cmp -s "$work/reference.lws.vacuize.json" "$work/out/small.lws.vacuize.json"'
rm -rf "$work/out" && mkdir "$work/out"

# Scenes near and beyond the limit, by steps, so that memory runs out at
# different points of the run (the reading, the plug-in's marking, the job's
# services, the writing): each run ends with the bytes of a run without the
# limit, or says it ran out, and writes nothing. At least one run must have
# run out, or the limit tested nothing.
ran_out=0
for objects in 1500000 2200000 3000000; do
  flat_scene "$work/big.lws" "$objects"
  "$vacuize" convert "$work/big.lws" -o "$work/unlimited.lws" --select-all >/dev/null 2>&1 ||
    { echo "FAIL $objects objects without the limit"; exit 1; }
  for select in --select-all "--select-pattern=simple*" --select-file=*cube.lwo; do
    rm -rf "$work/out" && mkdir "$work/out"
    limited convert "$work/big.lws" -o "$work/out/big.lws" "$select"
    code=$?
    [ $code -eq 2 ] && ran_out=$((ran_out + 1))
    check "$objects objects ($select) under the limit: the bytes it has without it, or out of memory said, nothing written" \
      eval '{ [ $code -eq 0 ] && cmp -s "$work/unlimited.lws" "$work/out/big.lws"; } ||
            { [ $code -eq 2 ] && out_of_memory "$work/big.lws" converting && nothing_written; } ||
            { [ $code -eq 1 ] && plugin_out_of_memory "$work/big.lws" && nothing_written; }'
  done
  rm -rf "$work/out" && mkdir "$work/out"
  # Reading alone needs less: it may fit.
  limited convert --check "$work/big.lws"
  code=$?
  check "$objects objects, --check under the limit: its result, or exit 2 and out of memory said" \
    eval '{ [ $code -eq 0 ] && grep -q "reads and writes back the same bytes" "$work/log"; } ||
          { [ $code -eq 2 ] && out_of_memory "$work/big.lws" reading; }'
  limited list "$work/big.lws"
  code=$?
  check "$objects objects, list under the limit: its result, or exit 2 and out of memory said" \
    eval '{ [ $code -eq 0 ] && [ "$(grep -c simple_cube "$work/log")" -eq $objects ]; } ||
          { [ $code -eq 2 ] && out_of_memory "$work/big.lws" listing; }'
done

check "some of those runs ran out of memory (the limit was reached)" eval '[ $ran_out -gt 0 ]'
rm -f "$work/unlimited.lws" "$work/unlimited.lws.vacuize.json"

# A batch: each worker has the limit; the one that fits is written, the
# other fails by name.
cp "$work/big.lws" "$work/out-of-reach.lws"
limited convert "$work/small.lws" "$work/out-of-reach.lws" --output-dir "$work/out" --select-all --jobs 2
code=$?
check "a batch under the limit: the scene that fits written, the other out of memory, exit 2" \
  eval '[ $code -eq 2 ] && out_of_memory "$work/out-of-reach.lws" converting &&
        cmp -s "$work/reference.lws" "$work/out/small.lws" && [ ! -e "$work/out/out-of-reach.lws" ]'
exit $status
