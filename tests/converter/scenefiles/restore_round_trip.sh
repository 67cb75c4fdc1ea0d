#!/usr/bin/env bash
# Every kept scene, with LF and with CRLF line endings, converted and then
# restored by the given vacuize (a wrapper such as wine may come first) under
# sets of options that have each flag on and off, must come back byte for
# byte: one PASS or FAIL line per option set.
#   restore_round_trip.sh FOLDER VACUIZE...
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$(mkdir -p "$1" && cd "$1" && pwd)
shift
rm -rf "$folder/in"
mkdir -p "$folder/in"
for scene in "$here"/samples/LWS/*.lws "$here"/samples/geometry/*.lws "$here"/scenes/*.lws; do
  name=$(basename "$scene" .lws)
  cp "$scene" "$folder/in/$name.lws"
  sed 's/\r$//; s/$/\r/' "$scene" >"$folder/in/${name}_crlf.lws"
done
option_sets=(
  ""
  "--select-all --prefix N_ --suffix _x"
  "--select-all --descendants --remove-bones --disable-shadows --remove-morph-mixer"
  "--select-all --no-original-names --remove-bones"
  "--descendants --disable-shadows"
  "--remove-morph-mixer --no-original-names"
  "--select-all --disable-shadows --remove-morph-mixer --prefix P_"
  "--remove-bones --descendants --prefix X_ --no-original-names"
)
status=0
for k in "${!option_sets[@]}"; do
  options=${option_sets[$k]}
  rm -rf "$folder/converted" "$folder/restored"
  mkdir -p "$folder/converted" "$folder/restored"
  # shellcheck disable=SC2086
  "$@" convert "$folder"/in/*.lws --output-dir "$folder/converted" --content "$here/samples" --jobs 4 $options \
    >"$folder/convert-$k.log" 2>&1
  converted=("$folder"/converted/*.lws)
  if [ ! -e "${converted[0]}" ]; then
    echo "FAIL nothing converted with: ${options:-no options} (see $folder/convert-$k.log)"
    status=1
    continue
  fi
  "$@" restore "${converted[@]}" --output-dir "$folder/restored" >"$folder/restore-$k.log" 2>&1
  differ=()
  for scene in "${converted[@]}"; do
    name=$(basename "$scene")
    cmp -s "$folder/in/$name" "$folder/restored/$name" || differ+=("$name")
  done
  if [ ${#differ[@]} -eq 0 ]; then
    echo "PASS ${#converted[@]} scenes restored byte for byte with: ${options:-no options}"
  else
    echo "FAIL not the scene again with ${options:-no options}: ${differ[*]} (see $folder/restore-$k.log)"
    status=1
  fi
done
exit $status
