# Pieces shared by the ratio benchmarks (convert_ratio.sh, restore_ratio.sh),
# sourced with $folder set to the run's scratch folder.

# Prints "SECONDS KILOBYTES" of one run of the command: the wall time to the
# microsecond (time's own is to the hundredth), the peak from /usr/bin/time.
timed() {
  local start=$EPOCHREALTIME
  /usr/bin/time -o "$folder/time" -f '%M' "$@" >/dev/null 2>"$folder/errors" || { cat "$folder/errors"; exit 1; }
  echo "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }') $(tail -n 1 "$folder/time")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
