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

# expect_notices FILE: the third-party notices name each work the converter
# contains with its copyright and the whole of its licence, and nothing of
# what is not shipped (the packages' own packaging under the GPL).
expect_notices() {
  local wanted
  [ -s "$1" ] || { problems+=("no third-party notices"); return; }
  while IFS='|' read -r what wanted; do
    grep -qF -- "$wanted" "$1" || problems+=("the notices lack $what (\"$wanted\")")
  done <<'NOTICES'
CLI11's copyright|University of Cincinnati, developed by Henry Schreiner
CLI11's licence, BSD-3-clause|Neither the name of the University nor the names of its contributors
nlohmann/json's copyright|Copyright: 2013-2022 Niels Lohmann
the copyright of its number formatting|Copyright: 2009 Florian Loitsch
the copyright of its UTF-8 decoder|Copyright: 2008-2009 Bjoern Hoehrmann
the MIT licence of nlohmann/json and stb|The above copyright notice and this permission notice shall be included
stb's copyright|Sean Barrett
stb's public-domain dedication|This is free and unencumbered software released into the public domain.
the font's copyright|Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.
the font's licence's terms|The above copyright and trademark notices and this permission notice shall
the font's licence's end|Inc., respectively. For further information, contact: fonts at gnome dot
NOTICES
  ! grep -q "GNU General Public License" "$1" || problems+=("the notices hold the GPL of a package's packaging, which is not shipped")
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
