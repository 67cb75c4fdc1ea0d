#!/usr/bin/env bash
# Measures whole scale runs of the stand-in with the optimised build: a
# generated scene of N objects (1,000,000 by default), flat, chain and wide,
# converted from its top with every option, as an ordinary scenario. Prints
# the wall time and the peak memory of each run (/usr/bin/time -v).
#   bench/standin_scale.sh [N]
set -euo pipefail
count=${1:-1000000}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build build/bench -j"${VACUIZE_JOBS:-8}" --target standin vacuize_module >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for shape in flat chain wide; do
  selection='["Object1"]'
  [ "$shape" = flat ] && selection="[\"Object1\", \"Object$((count / 2))\", \"Object$count\"]"
  cat >"$folder/scale_$shape.json" <<SCENARIO
{
  "generate": {"$shape": $count},
  "selection": $selection,
  "display": {"paint": false},
  "user": {"form": [{"set": {"Vacuize Decendants": true, "Remove Bones": true, "Disable Shadow Options": true,
                             "Store Original Names": true, "Remove Morph Mixer": true}}, "accept"]},
  "expect": {"result": 0, "kinds": ["message", "violation"], "transcript": []}
}
SCENARIO
  /usr/bin/time -v build/bench/standin run "$folder/scale_$shape.json" >"$folder/out" 2>"$folder/time" ||
    { cat "$folder/out" "$folder/time"; exit 1; }
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$folder/time")
  kilobytes=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$folder/time")
  echo "$shape $count objects: $seconds wall, $((kilobytes / 1024)) MB peak"
done
