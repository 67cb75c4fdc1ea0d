#!/usr/bin/env bash
# Scenes, outputs and folders named with characters outside ASCII (outside
# any one Windows code page too), and a path longer than 260 characters:
# each converts to the same bytes as the reference converter gives for the
# same scene under a plain name, and writes no file under another name. One
# PASS or FAIL line a case; exits non-zero when one fails.
#   non_ascii_names.sh FOLDER REFERENCE CONVERTER...
# REFERENCE is the native converter; CONVERTER may be a wrapper (the Windows
# one runs under Wine).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mkdir -p "$1" && cd "$1" && pwd)/non-ascii-names
reference=$2
shift 2
converter=("$@")
rm -rf "$work"
mkdir -p "$work"
# Wine takes its ANSI code page from the locale: Windows-1252 for this one.
export LC_ALL=C.UTF-8
status=0
options=(--select-all --disable-shadows)

# The scene names its object by a byte of the 8-bit character set (ü in
# Windows-1252), as Layout writes it. Natively that byte is the file's name;
# Windows reads it through the code page, and Wine keeps the name as UTF-8.
object_in_scene=$(printf 'W\xfcrfel.lwo')
object_file=$object_in_scene
[ "$(basename "${converter[0]}")" = wine ] && object_file=Würfel.lwo
# place_scene PATH [OBJECT FILE NAME]
place_scene() {
  mkdir -p "$(dirname "$1")"
  sed "s/simple_cube\.lwo/$object_in_scene/" "$here/samples/LWS/move_x.lws" >"$1"
  cp "$here/samples/LWS/simple_cube.lwo" "$(dirname "$1")/${2:-$object_file}"
}

expected=$work/reference/out.lws
place_scene "$work/reference/scene.lws" "$object_in_scene"
if ! "$reference" convert "$work/reference/scene.lws" -o "$expected" "${options[@]}" >"$work/reference.log" 2>&1 ||
  grep -q "not found" "$work/reference.log"; then
  echo "FAIL the reference conversion (see $work/reference.log)"
  exit 1
fi

# Far past the 260 characters of Windows' old limit, each part within 255 bytes.
part=$(printf 'x%.0s' {1..100})
long=lang-$part/Brücke-$part/$part

# The scenes given (| between two), their outputs (relative to the case's
# folder), a file beside the scene that must stay as it is (or -), and the
# arguments, @ standing for the case's folder.
cases=$(
  cat <<EOF
Japanese name	場面.lws	out/場面.lws	-	--output-dir	@/out
Cyrillic name	сцена.lws	out/сцена.lws	-	--output-dir	@/out
emoji name	🎬.lws	out/🎬.lws	-	--output-dir	@/out
output named from a name with ë	szenë.lws	out/szenë.lws	-	--output-dir	@/out
a folder named Brücke	Brücke/scene.lws	Brücke/converted.lws	-	-o	@/Brücke/converted.lws
in place on Ωmega beside Omega	Ωmega.lws	Ωmega.lws	Omega.lws	--in-place
a path of more than 260 characters	$long/場面.lws	$long/out/場面.lws	-	--output-dir	@/$long/out
a batch of such names, each in a worker	場面 Ω.lws|сцена.lws|🎬.lws	out/場面 Ω.lws|out/сцена.lws|out/🎬.lws	-	--output-dir	@/out	--jobs	3
EOF
)

same_as_expected() { cmp -s "$expected" "$1" && cmp -s "$expected.vacuize.json" "$1.vacuize.json"; }

number=0
while IFS=$'\t' read -r label scenes outputs beside arguments; do
  number=$((number + 1))
  folder=$work/case-$number
  IFS='|' read -r -a scene_list <<<"$scenes"
  IFS='|' read -r -a output_list <<<"$outputs"
  IFS=$'\t' read -r -a argument_list <<<"$arguments"
  given=()
  for scene in "${scene_list[@]}"; do
    place_scene "$folder/$scene"
    given+=("$folder/$scene")
  done
  if [ "$beside" != - ]; then cp "$folder/${scene_list[0]}" "$folder/$beside"; fi
  [ "$beside" = - ] || cp "$folder/$beside" "$work/beside-before"
  mkdir -p "$folder/out" "$folder/$long/out"
  # What the case's folder must hold afterwards: what was put there and the outputs.
  { (cd "$folder" && find . -type f); for output in "${output_list[@]}"; do
    printf './%s\n./%s.vacuize.json\n' "$output" "$output"
  done; } | sort -u >"$work/entries-expected"
  "${converter[@]}" convert "${given[@]}" "${argument_list[@]//@/$folder}" "${options[@]}" >"$folder.log" 2>&1
  code=$?
  ok=1
  [ $code -eq 0 ] || ok=0
  for output in "${output_list[@]}"; do same_as_expected "$folder/$output" || ok=0; done
  grep -q "not found" "$folder.log" && ok=0
  (cd "$folder" && find . -type f) | sort >"$work/entries"
  cmp -s "$work/entries" "$work/entries-expected" || ok=0
  if [ "$beside" != - ] && ! cmp -s "$work/beside-before" "$folder/$beside"; then ok=0; fi
  if [ $ok -eq 1 ]; then
    echo "PASS $label"
  else
    echo "FAIL $label (exit $code; see $folder.log)"
    sed 's/^/    /' "$folder.log" | head -10
    diff "$work/entries-expected" "$work/entries" | sed 's/^/    /'
    status=1
  fi
done <<<"$cases"
exit $status
