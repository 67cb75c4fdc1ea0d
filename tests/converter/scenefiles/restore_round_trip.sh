#!/usr/bin/env bash
# Every kept scene, with LF and with CRLF line endings, converted and then
# restored by the given vacuize (a wrapper such as wine may come first) under
# sets of options that have each flag on and off, must come back byte for
# byte: one PASS or FAIL line per option set. Both run as batches of
# workers; restore's gives a --json line "restored" a scene, and run again
# "up to date".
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
  # A batch of workers, each scene's result a --json line; run again, each is up to date.
  "$@" restore "${converted[@]}" --output-dir "$folder/restored" --jobs 4 --json >"$folder/restore-$k.json" \
    2>"$folder/restore-$k.log"
  "$@" restore "${converted[@]}" --output-dir "$folder/restored" --jobs 4 --json >"$folder/again-$k.json" \
    2>>"$folder/restore-$k.log"
  differ=()
  for scene in "${converted[@]}"; do
    name=$(basename "$scene")
    cmp -s "$folder/in/$name" "$folder/restored/$name" || differ+=("$name")
  done
  restored=$(grep -c '"status":"restored","exitCode":0' "$folder/restore-$k.json")
  current=$(grep -c '"status":"up to date","exitCode":0' "$folder/again-$k.json")
  if [ "$restored" -ne ${#converted[@]} ] || [ "$current" -ne ${#converted[@]} ]; then
    echo "FAIL $restored restored and $current up to date of ${#converted[@]} with ${options:-no options}" \
      "(see $folder/restore-$k.json, $folder/again-$k.json)"
    status=1
  elif [ ${#differ[@]} -eq 0 ]; then
    echo "PASS ${#converted[@]} scenes restored byte for byte with: ${options:-no options}"
  else
    echo "FAIL not the scene again with ${options:-no options}: ${differ[*]} (see $folder/restore-$k.log)"
    status=1
  fi
done
exit $status
