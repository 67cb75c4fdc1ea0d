#!/usr/bin/env bash
# kill -9 at random moments while an output pair the size of a 100,000-object
# conversion is written, again and again: after the next run has finished
# what the killed one left, the pair is the one before whole or the new one
# whole, and no temporary file or journal stays. Half of the kills wait for
# the journal's commit first, so that they fall among the renames. Every
# third kill is followed by a save of the output by someone else (as an
# editor saves: a new file renamed into place) before the next run: that
# newer save must survive the next run every time.
#   kill_during_write.sh PAIR_WRITER KILLS FOLDER [LINES]
# Then a few kills of `standin convert` itself (STANDIN_FOR_KILLS, if set).
set -uo pipefail
writer=$1
kills=$2
work=$(mkdir -p "$3" && cd "$3" && pwd)/kill-during-write.$$
lines=${4:-100000}
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
out=$work/x.lws
journal=$out.vacuize-journal
status=0

# The tag of a whole pair, or nothing: every line of both files carries it,
# and each has all its lines.
pair_tag() {
  local tag
  tag=$(head -c 40 "$out" | cut -d' ' -f1)
  [ -n "$tag" ] || return 1
  [ "$(grep -c "^$tag " "$out")" -eq "$lines" ] && [ "$(wc -l <"$out")" -eq "$lines" ] &&
    [ "$(grep -c "^$tag " "$out.vacuize.json")" -eq "$lines" ] && [ "$(wc -l <"$out.vacuize.json")" -eq "$lines" ] &&
    echo "$tag"
}

"$writer" write "$out" T0 "$lines" || { echo "FAIL the first pair cannot be written"; exit 1; }
start=$(date +%s%N)
"$writer" write "$out" T0 "$lines"
full=$((($(date +%s%N) - start) / 1000))  # microseconds
previous=T0
seen_old=0 seen_new=0 completed=0 saved=0
for ((k = 1; k <= kills; k++)); do
  "$writer" write "$out" "T$k" "$lines" 2>/dev/null &
  pid=$!
  if ((k % 2)); then
    delay=$(((RANDOM * 32768 + RANDOM) % (full + 1)))
    sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  else
    until [ -s "$journal" ] && grep -q '^commit' "$journal" 2>/dev/null; do kill -0 $pid 2>/dev/null || break; done
    sleep "0.00$((RANDOM % 10))"
  fi
  kill -9 $pid 2>/dev/null
  wait $pid 2>/dev/null
  if ((k % 3 == 0)); then
    printf 'saved by someone else %d\n' $k >"$work/saving"
    mv "$work/saving" "$out"
    note=$("$writer" recover "$out")
    leftovers=$(ls -A "$work" | grep -cv '^x\.lws\(\.vacuize\.json\)\?$')
    if [ "$(cat "$out")" = "saved by someone else $k" ] && [ "$leftovers" -eq 0 ]; then
      saved=$((saved + 1))
    else
      echo "FAIL kill $k: the save after the kill did not survive the next run, or files were left: $note"
      status=1
    fi
    # The pair is whole again for the next kill.
    "$writer" write "$out" "T$k" "$lines" || status=1
    previous=T$k
    continue
  fi
  note=$("$writer" recover "$out")
  case $note in *completed*) completed=$((completed + 1)) ;; esac
  tag=$(pair_tag)
  leftovers=$(ls -A "$work" | grep -cv '^x\.lws\(\.vacuize\.json\)\?$')
  if [ "$tag" = "T$k" ]; then
    seen_new=$((seen_new + 1))
    previous=T$k
  elif [ "$tag" = "$previous" ]; then
    seen_old=$((seen_old + 1))
  else
    echo "FAIL kill $k: the pair is neither $previous nor T$k whole (scene tag ${tag:-mixed or cut})"
    status=1
  fi
  if [ "$leftovers" -ne 0 ]; then
    echo "FAIL kill $k: left behind: $(ls -A "$work" | tr '\n' ' ')"
    status=1
  fi
done
echo "kills: $kills of a $lines-line pair ($((full / 1000)) ms a write): old pair whole $seen_old," \
  "new pair whole $seen_new, completed by the next run $completed, a newer save kept $saved"

if [ -n "${STANDIN_FOR_KILLS:-}" ]; then
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  cp "$here/samples/LWS/simple_cube.lwo" "$work/"
  awk -v n=2000 'BEGIN { printf "LWSC\n5\n\n"
    for (k = 0; k < n; k++) printf "LoadObjectLayer 1 %08x simple_cube.lwo\nShadowOptions 7\n\n", 268435456 + k
    printf "AmbientColor 1 1 1\n" }' >"$work/scene.lws"
  converted=$work/c.lws
  "$STANDIN_FOR_KILLS" convert "$work/scene.lws" -o "$converted" --select-all --prefix P0_ >/dev/null 2>&1
  for ((k = 1; k <= 6; k++)); do
    "$STANDIN_FOR_KILLS" convert "$work/scene.lws" -o "$converted" --select-all --prefix "P${k}_" >/dev/null 2>&1 &
    pid=$!
    until [ -e "$converted.vacuize-journal" ]; do kill -0 $pid 2>/dev/null || break; done
    sleep "0.0$((RANDOM % 10))"
    kill -9 $pid 2>/dev/null
    wait $pid 2>/dev/null
    # A read of the scene leaves what the kill left; the next write of it
    # finishes it first.
    "$STANDIN_FOR_KILLS" convert --check "$converted" >/dev/null 2>&1
    "$STANDIN_FOR_KILLS" convert "$work/scene.lws" -o "$converted" --select-all --prefix "Q${k}_" >/dev/null 2>&1 ||
      { echo "FAIL convert kill $k: the next write failed"; status=1; }
    scene_prefix=$(grep -m1 '^AddNullObject' "$converted" | awk '{ print $3 }' | cut -d_ -f1)
    sidecar_prefix=$(grep -m1 '"name"' "$converted.vacuize.json" | sed 's/.*"name": "\([^_]*\)_.*/\1/')
    if [ "$scene_prefix" != "$sidecar_prefix" ] || [ -e "$converted.vacuize-journal" ] ||
      ls -A "$work" | grep -qE '\.[0-9a-f]{16}\.vacuize-tmp$'; then
      echo "FAIL convert kill $k: scene $scene_prefix beside sidecar $sidecar_prefix, or files left"
      status=1
    fi
  done
  echo "kills of vacuize convert: 6"
fi
[ $status -eq 0 ] && echo "PASS every kill left one pair whole"
exit $status
