#!/usr/bin/env bash
# A batch killed (SIGKILL, its workers with it) at a random moment and run
# again ends with the output pairs of a batch that was never stopped, byte
# for byte; the second run converts only what the first did not finish.
#   kill_batch_rerun.sh VACUIZE FOLDER [ROUNDS]
set -uo pipefail
vacuize=$1
folder=$2
rounds=${3:-10}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$folder"
mkdir -p "$folder/shots"
for shot in $(seq 1 12); do
  mkdir -p "$folder/shots/$shot"
  cp "$here/samples/geometry/ballcone.lws" "$folder/shots/$shot/scene.lws"
done
batch() { "$vacuize" convert "$folder"/shots/*/scene.lws --output-dir "$1" --content "$here/samples" --select-all --jobs 3 --quiet; }
pairs() { (cd "$1" && find . -name '*.lws' -o -name '*.lws.vacuize.json' | sort); }
batch "$folder/whole" || { echo "FAIL the uninterrupted batch"; exit 1; }
status=0
cut_short=0
for round in $(seq 1 "$rounds"); do
  out=$folder/out-$round
  setsid "$vacuize" convert "$folder"/shots/*/scene.lws --output-dir "$out" --content "$here/samples" --select-all \
    --jobs 3 --quiet &
  leader=$!
  # A whole batch takes a few tenths of a second: the kill falls inside it.
  sleep "0.$(printf %03d $((RANDOM % 250)))"
  kill -KILL -- -"$leader" 2>/dev/null
  wait "$leader" 2>/dev/null
  sleep 0.1  # the killed workers' ends
  done_at_kill=$(find "$out" -name '*.lws' 2>/dev/null | wc -l)
  [ "$done_at_kill" -lt 12 ] && cut_short=$((cut_short + 1))
  batch "$out" || { echo "FAIL round $round: the second run failed"; status=1; continue; }
  if [ "$(pairs "$out")" != "$(pairs "$folder/whole")" ]; then
    echo "FAIL round $round: other files than the uninterrupted batch's"
    status=1
    continue
  fi
  while read -r pair; do
    cmp -s "$out/$pair" "$folder/whole/$pair" || { echo "FAIL round $round: $pair differs"; status=1; }
  done < <(pairs "$out")
  [ $status -eq 0 ] && echo "PASS round $round: the same pairs after a kill at $done_at_kill of 12 scenes and a second run"
done
if [ "$cut_short" -eq 0 ]; then
  echo "FAIL no kill fell inside a batch: the rounds showed nothing"
  status=1
fi
exit $status
