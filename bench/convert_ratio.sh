#!/usr/bin/env bash
# `vacuize convert` against the one-pass text rewrite of the same file
# (bench/programs/one_pass_rewrite.cpp), measured in the same run on the
# optimised build, every object selected, shadows switched off, on two
# generated shapes: flat (one line or so an object) and nested (chains and
# trees, motion channels, bones, plug-in blocks; bench/programs/generated_scene).
# First the rewrite is checked against the converter on every scene of
# tests/converter/scenefiles the converter takes; then, for each size and
# shape, the two programs run RUNS times (3 by default) one after the other,
# and both must write the same bytes every time: the converted scene and the
# whole sidecar (the input's source, the items and the restore record). Prints the median times,
# their ratio, the converter's median peak memory and its peak per object
# beyond the file's own size.
#   bench/convert_ratio.sh [N...]        (10000, 100000 and 1000000 by default)
# shellcheck source=bench/ratio_common.sh
source "$(dirname "$0")/ratio_common.sh"
convert=(build/bench/vacuize convert)
options=(--select-all --disable-shadows)

# IN: fails when the two programs' scenes or sidecars differ in any byte.
same_bytes() {
  cmp -s "$folder/floor.lws" "$folder/out.lws" &&
    cmp -s "$folder/floor.lws.vacuize.json" "$folder/out.lws.vacuize.json" ||
    { echo "the one-pass rewrite and the converter wrote different files for $1"; exit 1; }
}

checked=0
for scene in tests/converter/scenefiles/scenes/*.lws tests/converter/scenefiles/samples/*/*.lws; do
  rm -f "$folder"/floor.lws* "$folder"/out.lws*
  "${convert[@]}" "$scene" -o "$folder/out.lws" "${options[@]}" >/dev/null 2>&1 || continue
  build/bench/one_pass_rewrite "$scene" "$folder/floor.lws"
  same_bytes "$scene"
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || { echo "the converter took none of the sample scenes"; exit 1; }
echo "the one-pass rewrite wrote the converter's bytes on $checked sample scenes"
# The comparison itself: one byte added to the last sidecar must fail it.
printf 'x' >>"$folder/floor.lws.vacuize.json"
if (same_bytes "a changed byte") >/dev/null; then echo "a changed sidecar byte went unnoticed"; exit 1; fi

[ $# -gt 0 ] || set -- 10000 100000 1000000
echo "load: $(uptime | sed 's/.*load average: //')"
printf '%-7s %10s %10s %10s %7s %10s %10s %14s\n' shape objects one-pass convert ratio "file MiB" "peak MiB" "bytes/object"
for objects in "$@"; do
  for shape in flat nested; do
    scene="$folder/scene.lws"
    build/bench/generated_scene "$objects" "$root/tests/converter/scenefiles/samples/LWS/simple_cube.lwo" "$scene" "$shape"
    : >"$folder/floor.times"
    : >"$folder/convert.times"
    for _ in $(seq "$runs"); do
      timed build/bench/one_pass_rewrite "$scene" "$folder/floor.lws" >>"$folder/floor.times"
      timed "${convert[@]}" "$scene" -o "$folder/out.lws" "${options[@]}" >>"$folder/convert.times"
      same_bytes "$shape $objects"
      rm -f "$folder"/floor.lws* "$folder"/out.lws*
    done
    size=$(stat -c %s "$scene")
    floorSeconds=$(cut -d' ' -f1 "$folder/floor.times" | median)
    seconds=$(cut -d' ' -f1 "$folder/convert.times" | median)
    kilobytes=$(cut -d' ' -f2 "$folder/convert.times" | median)
    awk -v shape="$shape" -v n="$objects" -v f="$floorSeconds" -v s="$seconds" -v k="$kilobytes" -v size="$size" 'BEGIN {
      printf "%-7s %10d %9.3fs %9.3fs %7.1f %10.0f %10.0f %14.0f\n", shape, n, f, s, (f > 0 ? s / f : 0), size / 1048576,
        k / 1024, (k * 1024 - size) / n }'
    rm -f "$scene"
  done
done
echo "load: $(uptime | sed 's/.*load average: //')"
