#!/usr/bin/env bash
# `vacuize restore` against the one-pass text rewrite of the same scene
# (bench/programs/one_pass_rewrite.cpp), measured in the same run on the
# optimised build, on the two generated shapes of convert_ratio.sh (flat and
# nested; bench/programs/generated_scene). Each scene is converted once
# (every object selected, shadows switched off); then RUNS times (3 by
# default), one after the other, the rewrite converts the scene and restore
# puts the converted scene back. Every run's rewrite must write the
# converter's scene and items, and every restore the scene that was
# converted, byte for byte. Prints the median times, their ratio, restore's
# median peak memory and the sizes of the files it reads.
#   bench/restore_ratio.sh [N...]        (100000 and 1000000 by default; 3000000 too, if asked)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build build/bench -j"${VACUIZE_JOBS:-6}" --target vacuize vacuize_module one_pass_rewrite generated_scene >/dev/null
runs=${RUNS:-3}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# shellcheck source=bench/ratio_common.sh
source bench/ratio_common.sh

# Fails unless the rewrite wrote the converted scene and its items, and the
# restore the original scene.
check_run() {
  cmp -s "$folder/floor.lws" "$folder/light.lws" &&
    cmp -s <(items_of "$folder/floor.lws.vacuize.json") <(items_of "$folder/light.lws.vacuize.json") ||
    { echo "the one-pass rewrite did not write the converter's files for $1"; exit 1; }
  cmp -s "$folder/back.lws" "$folder/scene.lws" || { echo "restore did not give back the scene for $1"; exit 1; }
}

[ $# -gt 0 ] || set -- 100000 1000000
echo "uptime: $(uptime)"
printf '%-7s %10s %10s %10s %7s %11s %12s %10s\n' shape objects one-pass restore ratio "scene MiB" "sidecar MiB" "peak MiB"
for objects in "$@"; do
  for shape in flat nested; do
    build/bench/generated_scene "$objects" "$root/tests/converter/scenefiles/samples/LWS/simple_cube.lwo" \
      "$folder/scene.lws" "$shape"
    build/bench/vacuize convert "$folder/scene.lws" -o "$folder/light.lws" --select-all --disable-shadows \
      >/dev/null 2>"$folder/errors" || { cat "$folder/errors"; exit 1; }
    : >"$folder/floor.times"
    : >"$folder/restore.times"
    for _ in $(seq "$runs"); do
      timed build/bench/one_pass_rewrite "$folder/scene.lws" "$folder/floor.lws" >>"$folder/floor.times"
      timed build/bench/vacuize restore "$folder/light.lws" -o "$folder/back.lws" >>"$folder/restore.times"
      check_run "$shape $objects"
      rm -f "$folder"/floor.lws* "$folder"/back.lws*
    done
    floorSeconds=$(cut -d' ' -f1 "$folder/floor.times" | median)
    seconds=$(cut -d' ' -f1 "$folder/restore.times" | median)
    kilobytes=$(cut -d' ' -f2 "$folder/restore.times" | median)
    awk -v shape="$shape" -v n="$objects" -v f="$floorSeconds" -v s="$seconds" -v k="$kilobytes" \
      -v scene="$(stat -c %s "$folder/light.lws")" -v sidecar="$(stat -c %s "$folder/light.lws.vacuize.json")" 'BEGIN {
      printf "%-7s %10d %9.3fs %9.3fs %7.1f %11.0f %12.0f %10.0f\n", shape, n, f, s, (f > 0 ? s / f : 0),
        scene / 1048576, sidecar / 1048576, k / 1024 }'
    rm -f "$folder"/*.lws "$folder"/*.lws.vacuize.json
  done
done
echo "uptime: $(uptime)"
