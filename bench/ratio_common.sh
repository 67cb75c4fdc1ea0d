# Pieces shared by the ratio benchmarks (convert_ratio.sh, restore_ratio.sh),
# sourced first: it builds the optimised programs both run, enters the
# project's folder and makes the run's scratch folder ($folder), removed on
# exit; $runs is how many times each program runs (RUNS, 3 by default).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build build/bench -j"${VACUIZE_JOBS:-6}" --target vacuize vacuize_module one_pass_rewrite generated_scene >/dev/null
runs=${RUNS:-3}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# Prints "SECONDS KILOBYTES" of one run of the command: the wall time to the
# microsecond (time's own is to the hundredth), the peak from /usr/bin/time.
timed() {
  local start=$EPOCHREALTIME
  /usr/bin/time -o "$folder/time" -f '%M' "$@" >/dev/null 2>"$folder/errors" || { cat "$folder/errors"; exit 1; }
  echo "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }') $(tail -n 1 "$folder/time")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
