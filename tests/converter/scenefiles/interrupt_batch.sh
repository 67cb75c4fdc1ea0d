#!/usr/bin/env bash
# Interrupts at random moments during a batch of large scenes, again and
# again: each time the batch exits with the signal's code and says how many
# scenes it finished, no temporary or journal stays, every output pair is
# the one before whole or the new one whole, and a second run completes the
# batch with the bytes of a batch that was never stopped.
#   interrupt_batch.sh FOLDER ROUNDS OBJECTS convert|restore STANDIN...
# A batch of convert converts the scenes; one of restore restores their
# conversions (made once, before the rounds), which must give the scenes
# back. Every round sends SIGINT, and the last two SIGTERM and SIGHUP. With
# CONSOLE_INTERRUPT set (the Windows builds, whose STANDIN is `wine
# PROGRAM`), each round is a Ctrl-C given to the batch's console instead,
# by that program run under Wine (tests/wine/console_interrupt.cpp), which
# Wine delivers where it ignores a signal to its process.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mkdir -p "$1" && cd "$1" && pwd)/interrupt-batch.$$
rounds=$2
objects=$3
command=$4
shift 4
standin=("$@")
rm -rf "$work"
mkdir -p "$work/scenes"
trap 'rm -rf "$work"' EXIT
status=0
scenes=6

cp "$here/samples/LWS/simple_cube.lwo" "$work/scenes/"
for ((s = 1; s <= scenes; s++)); do
  awk -v n="$objects" -v s="$s" 'BEGIN { printf "LWSC\n5\n\n"
    for (k = 0; k < n; k++) printf "LoadObjectLayer 1 %08x simple_cube.lwo\nShadowOptions %d\n\n", 268435456 + k, s
    printf "AmbientColor 1 1 1\n" }' >"$work/scenes/s$s.lws"
done
inputs=("$work"/scenes/s*.lws)
convert_arguments() { arguments=(convert "${inputs[@]}" --output-dir "$1" --select-all --disable-shadows --prefix N_ --jobs 3); }
done_word="objects converted"
if [ "$command" = restore ]; then
  (convert_arguments "$work/light" && exec "${standin[@]}" "${arguments[@]}") >/dev/null 2>&1 ||
    { echo "FAIL the conversion to restore"; exit 1; }
  inputs=("$work"/light/s*.lws)
  done_word="objects restored"
fi
batch_arguments() {
  if [ "$command" = restore ]; then arguments=(restore "${inputs[@]}" --output-dir "$1" --jobs 3); else convert_arguments "$1"; fi
}
batch() {
  batch_arguments "$1"
  exec "${standin[@]}" "${arguments[@]}"
}
console=${CONSOLE_INTERRUPT:-}
# batch_on_console OUT MICROSECONDS: the batch, its console given a Ctrl-C then.
batch_on_console() {
  batch_arguments "$1"
  exec "${standin[0]}" "$console" $(($2 / 1000)) "${standin[@]:1}" "${arguments[@]}"
}

mkdir "$work/reference"
start=$(date +%s%N)
(batch "$work/reference") >/dev/null 2>&1 || { echo "FAIL the uninterrupted batch"; exit 1; }
full=$((($(date +%s%N) - start) / 1000))  # microseconds
if [ "$command" = restore ]; then
  for ((s = 1; s <= scenes; s++)); do
    cmp -s "$work/scenes/s$s.lws" "$work/reference/s$s.lws" || { echo "FAIL s$s.lws not restored whole"; exit 1; }
  done
fi

seed_old_pairs() {
  rm -rf "$work/out"
  mkdir "$work/out"
  for ((s = 1; s <= scenes; s++)); do
    printf 'old scene\n' >"$work/out/s$s.lws"
    printf 'old sidecar\n' >"$work/out/s$s.lws.vacuize.json"
  done
}
# "old", "new" or "broken" for each pair.
pair_state() {
  local scene=$work/out/s$1.lws reference=$work/reference/s$1.lws
  if [ "$(cat "$scene")" = "old scene" ] && [ "$(cat "$scene.vacuize.json")" = "old sidecar" ]; then
    echo old
  elif cmp -s "$scene" "$reference" && cmp -s "$scene.vacuize.json" "$reference.vacuize.json"; then
    echo new
  else
    echo broken
  fi
}
leftovers() { ls -A "$work/out" | grep -E '\.vacuize-tmp$|\.vacuize-journal$'; }

# A Ctrl-C before the program has set its handler ends it as the system's
# default handler does: under Wine with exit code 0 (Windows gives
# STATUS_CONTROL_C_EXIT).
console_default_code=-1
[ -n "$console" ] && console_default_code=0
interrupted=0 before_start=0 finished_first=0 old_pairs=0 new_pairs=0
for ((r = 1; r <= rounds; r++)); do
  signal=SIGINT code=130
  if ((r == rounds - 1)) && [ -z "$console" ]; then signal=SIGTERM code=143; fi
  if ((r == rounds)) && [ -z "$console" ]; then signal=SIGHUP code=129; fi
  seed_old_pairs
  delay=$(((RANDOM * 32768 + RANDOM) % (full + 1)))
  if [ -n "$console" ]; then
    signal="Ctrl-C"
    (batch_on_console "$work/out" $delay) >"$work/log" 2>&1
    got=$?
  else
    # With job control the batch is its own job, and SIGINT is not ignored
    # in it as in a script's background commands.
    set -m
    batch "$work/out" >"$work/log" 2>&1 &
    pid=$!
    set +m
    sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
    kill -s ${signal#SIG} $pid 2>/dev/null
    wait $pid
    got=$?
  fi
  if [ $got -eq 0 ] && grep -q "^total: $scenes scenes, $scenes done" "$work/log"; then
    finished_first=$((finished_first + 1))
  elif [ $got -eq $code ] && grep -qE "interrupted: [0-9]+ of $scenes scenes done" "$work/log"; then
    interrupted=$((interrupted + 1))
  elif { [ $got -eq $code ] || [ $got -eq $console_default_code ]; } && ! grep -q "$done_word" "$work/log"; then
    # The signal came before the program could catch it (what it left is
    # checked below as after any other round).
    before_start=$((before_start + 1))
  else
    echo "FAIL round $r ($signal after $((delay / 1000)) ms): exit $got, not $code with its line"
    sed 's/^/    /' "$work/log" | head -10
    status=1
  fi
  if leftovers >/dev/null; then
    echo "FAIL round $r ($signal after $((delay / 1000)) ms): left behind: $(leftovers | tr '\n' ' ')"
    status=1
  fi
  for ((s = 1; s <= scenes; s++)); do
    case $(pair_state $s) in
    old) old_pairs=$((old_pairs + 1)) ;;
    new) new_pairs=$((new_pairs + 1)) ;;
    *)
      echo "FAIL round $r ($signal after $((delay / 1000)) ms): s$s.lws and its sidecar are not one whole pair"
      status=1
      ;;
    esac
  done
  (batch "$work/out") >"$work/log" 2>&1 || { echo "FAIL round $r: the second run failed"; status=1; }
  for ((s = 1; s <= scenes; s++)); do
    [ "$(pair_state $s)" = new ] || { echo "FAIL round $r: the second run left s$s.lws unlike the uninterrupted batch"; status=1; }
  done
  if leftovers >/dev/null; then
    echo "FAIL round $r: the second run left $(leftovers | tr '\n' ' ')"
    status=1
  fi
done
echo "$command: rounds: $rounds of a $scenes-scene batch of $objects objects each ($((full / 1000)) ms uninterrupted):" \
  "interrupted $interrupted, before it started $before_start, finished before the signal $finished_first; pairs after: old $old_pairs, new $new_pairs"
[ $status -eq 0 ] && echo "PASS every interrupt left whole pairs and nothing else"
exit $status
