# Sourced by the checks of the release archives: what both check the same
# way. Each adds what it finds wrong to the array problems.
scenefiles=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../converter/scenefiles" && pwd)

# pack_twice PACK_FIRST PACK_SECOND WORK ARCHIVE: packs with each pack_release
# into WORK/first and WORK/second-pack, and holds when both archives are the
# same bytes and SHA256SUMS matches. Exits when either pack fails.
pack_twice() {
  local folder packs=("$1" "$2") work=$3 archive=$4
  for folder in first second-pack; do
    "${packs[0]}" "$work/$folder" >"$work/$folder.log" 2>&1 ||
      { echo "FAIL packing into $folder failed:"; cat "$work/$folder.log"; exit 1; }
    packs=("${packs[@]:1}")
  done
  cmp -s "$work/first/$archive" "$work/second-pack/$archive" || problems+=("the two packs of $archive differ")
  (cd "$work/first" && sha256sum --quiet -c SHA256SUMS) || problems+=("SHA256SUMS does not match $archive")
}

# expect_entries ACTUAL EXPECTED: the archive's entries, in this order.
expect_entries() {
  echo "The archive holds:"
  echo "$1"
  [ "$1" = "$2" ] || problems+=("the entries are not, in this order: $(echo $2)")
}

# expect_cases_converted FOLDER CONVERTER...: the unpacked converter (the
# command may start with wine) converts every case of the scene-file tests
# into FOLDER to the bytes kept for it.
expect_cases_converted() {
  local folder=$1 name
  shift
  "$scenefiles/convert_cases.sh" "$folder" "$@" 2>"$folder.errors" ||
    problems+=("the unpacked converter failed: $(cat "$folder.errors")")
  while IFS=$'\t' read -r name _; do
    case "$name" in '' | '#'*) continue ;; esac
    cmp -s "$folder/$name.lws" "$scenefiles/expected/$name.lws" &&
      cmp -s "$folder/$name.lws.vacuize.json" "$scenefiles/expected/$name.lws.vacuize.json" ||
      problems+=("the unpacked converter converted $name otherwise: $(head -c 300 "$folder/$name.log")")
  done <"$scenefiles/cases.tsv"
}

# report WHAT: PASS WHAT, or FAIL and each problem.
report() {
  echo
  if [ ${#problems[@]} -eq 0 ]; then
    echo "PASS $1"
  else
    printf 'FAIL %s\n' "${problems[@]}"
    exit 1
  fi
}
