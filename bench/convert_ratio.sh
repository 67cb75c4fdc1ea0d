#!/usr/bin/env bash
# `standin convert` against the one-pass text rewrite of the same file
# (bench/programs/one_pass_rewrite.cpp), measured in the same run on the
# optimised build: a generated scene of N objects that all load one object
# file, every object selected, shadows switched off. Both write the same
# bytes (checked). Each program runs RUNS times (3 by default) and its
# fastest run counts; the peak memory is that run's (/usr/bin/time). Prints
# the times, their ratio and the converter's peak memory per object beyond
# the file's own size.
#   bench/convert_ratio.sh [N...]        (100000 and 1000000 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build build/bench -j"${VACUIZE_JOBS:-8}" --target standin vacuize vacuize_module one_pass_rewrite generated_scene >/dev/null
runs=${RUNS:-3}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# Prints "SECONDS KILOBYTES" of the fastest of the runs of the command.
fastest() {
  local best="" line
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$folder/time" -f '%e %M' "$@" >/dev/null 2>"$folder/errors" || { cat "$folder/errors"; exit 1; }
    line=$(tail -n 1 "$folder/time")
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best=$line; fi
  done
  echo "$best"
}

[ $# -gt 0 ] || set -- 100000 1000000
printf '%10s %10s %10s %7s %12s %16s %10s %7s %12s\n' objects one-pass convert ratio "peak MiB" "bytes/object" \
  restore ratio "peak MiB"
for objects in "$@"; do
  scene="$folder/scene$objects.lws"
  build/bench/generated_scene "$objects" "$root/tests/converter/scenefiles/samples/LWS/simple_cube.lwo" "$scene"
  floor=$(fastest build/bench/one_pass_rewrite "$scene" "$folder/floor.lws")
  convert=$(fastest build/bench/standin convert "$scene" -o "$folder/out.lws" --select-all --disable-shadows)
  # The converter's sidecar is the rewrite's tags and then its restore record.
  cmp -s "$folder/floor.lws" "$folder/out.lws" &&
    cmp -s <(head -c -4 "$folder/floor.lws.vacuize.json") \
      <(head -c "$(($(stat -c %s "$folder/floor.lws.vacuize.json") - 4))" "$folder/out.lws.vacuize.json") ||
    { echo "the one-pass rewrite and the converter wrote different files for $objects objects"; exit 1; }
  restore=$(fastest build/bench/vacuize restore "$folder/out.lws" -o "$folder/back.lws")
  cmp -s "$scene" "$folder/back.lws" || { echo "the restored scene of $objects objects is not the scene"; exit 1; }
  size=$(stat -c %s "$scene")
  read -r floorSeconds _ <<<"$floor"
  read -r seconds kilobytes <<<"$convert"
  read -r restoreSeconds restoreKilobytes <<<"$restore"
  awk -v n="$objects" -v f="$floorSeconds" -v s="$seconds" -v k="$kilobytes" -v size="$size" \
    -v r="$restoreSeconds" -v rk="$restoreKilobytes" 'BEGIN {
    printf "%10d %9.2fs %9.2fs %7.1f %12.0f %16.0f %9.2fs %7.1f %12.0f\n", n, f, s, s / f, k / 1024,
      (k * 1024 - size) / n, r, r / f, rk / 1024 }'
  rm -f "$scene" "$folder"/*.lws "$folder"/*.json
done
