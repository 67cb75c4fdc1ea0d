#!/usr/bin/env bash
# `vacuize restore` against the one-pass text rewrite of the same scene
# (bench/programs/one_pass_rewrite.cpp), measured in the same run on the
# optimised build, on the two generated shapes of convert_ratio.sh (flat and
# nested; bench/programs/generated_scene). Each scene is converted once
# (every object selected, shadows switched off); then RUNS times (3 by
# default), one after the other, the rewrite converts the scene, restore
# puts the converted scene back, and restore puts back the converted scene
# edited on one line (its FirstFrame), which it must find every change of
# by its context. Every run's rewrite must write the converter's scene and
# items, and every restore the scene that was converted, byte for byte (the
# edited one with the same edit). Prints the median times, their ratios to
# the rewrite's, the restore's median peak memory and the sizes of the files
# it reads.
#   bench/restore_ratio.sh [N...]        (100000 and 1000000 by default; 3000000 too, if asked)
# shellcheck source=bench/ratio_common.sh
source "$(dirname "$0")/ratio_common.sh"
# Fails unless the rewrite wrote the converter's scene and sidecar, and the
# restores the original scene and the edited one.
check_run() {
  cmp -s "$folder/floor.lws" "$folder/light.lws" &&
    cmp -s "$folder/floor.lws.vacuize.json" "$folder/light.lws.vacuize.json" ||
    { echo "the one-pass rewrite did not write the converter's files for $1"; exit 1; }
  cmp -s "$folder/back.lws" "$folder/scene.lws" || { echo "restore did not give back the scene for $1"; exit 1; }
  cmp -s "$folder/edited-back.lws" "$folder/edited-scene.lws" ||
    { echo "restore did not give back the edited scene for $1"; exit 1; }
}

# The scene with its first FirstFrame line changed.
edited() { sed '0,/^FirstFrame /s/^FirstFrame .*/FirstFrame 2/' "$1" >"$2"; }

[ $# -gt 0 ] || set -- 100000 1000000
echo "uptime: $(uptime)"
printf '%-7s %10s %10s %10s %7s %10s %7s %11s %12s %10s\n' shape objects one-pass restore ratio edited ratio \
  "scene MiB" "sidecar MiB" "peak MiB"
for objects in "$@"; do
  for shape in flat nested; do
    build/bench/generated_scene "$objects" "$root/tests/converter/scenefiles/samples/LWS/simple_cube.lwo" \
      "$folder/scene.lws" "$shape"
    build/bench/vacuize convert "$folder/scene.lws" -o "$folder/light.lws" --select-all --disable-shadows \
      >/dev/null 2>"$folder/errors" || { cat "$folder/errors"; exit 1; }
    edited "$folder/scene.lws" "$folder/edited-scene.lws"
    edited "$folder/light.lws" "$folder/edited.lws"
    cp "$folder/light.lws.vacuize.json" "$folder/edited.lws.vacuize.json"
    : >"$folder/floor.times"
    : >"$folder/restore.times"
    : >"$folder/edited.times"
    for _ in $(seq "$runs"); do
      timed build/bench/one_pass_rewrite "$folder/scene.lws" "$folder/floor.lws" >>"$folder/floor.times"
      timed build/bench/vacuize restore "$folder/light.lws" -o "$folder/back.lws" >>"$folder/restore.times"
      timed build/bench/vacuize restore "$folder/edited.lws" -o "$folder/edited-back.lws" >>"$folder/edited.times"
      check_run "$shape $objects"
      rm -f "$folder"/floor.lws* "$folder"/back.lws* "$folder"/edited-back.lws*
    done
    floorSeconds=$(cut -d' ' -f1 "$folder/floor.times" | median)
    seconds=$(cut -d' ' -f1 "$folder/restore.times" | median)
    editedSeconds=$(cut -d' ' -f1 "$folder/edited.times" | median)
    kilobytes=$(cut -d' ' -f2 "$folder/restore.times" | median)
    awk -v shape="$shape" -v n="$objects" -v f="$floorSeconds" -v s="$seconds" -v e="$editedSeconds" \
      -v k="$kilobytes" -v scene="$(stat -c %s "$folder/light.lws")" \
      -v sidecar="$(stat -c %s "$folder/light.lws.vacuize.json")" 'BEGIN {
      printf "%-7s %10d %9.3fs %9.3fs %7.1f %9.3fs %7.1f %11.0f %12.0f %10.0f\n", shape, n, f, s, (f > 0 ? s / f : 0),
        e, (f > 0 ? e / f : 0), scene / 1048576, sidecar / 1048576, k / 1024 }'
    rm -f "$folder"/*.lws "$folder"/*.lws.vacuize.json
  done
done
echo "uptime: $(uptime)"
