#!/usr/bin/env bash
# `standin convert` in a hostile file system, run as a user runs it: one
# PASS, FAIL or SKIP line per check (a SKIP says why); exits non-zero when a
# check fails.
#   file_faults.sh FOLDER STANDIN...
# The standin command may be a wrapper (the Windows one runs under Wine).
# Read-only folders are tried as another user when this runs as root (root
# may write into them), and the full disk is a small tmpfs, mounted in a
# mount namespace of its own where the machine allows one; neither is tried
# under Wine, whose prefix belongs to one user and whose server outlives a
# namespace.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mkdir -p "$1" && cd "$1" && pwd)/file-faults.$$
shift
standin=("$@")
under_wine=0
[ "$(basename "$1")" = wine ] && under_wine=1
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
status=0

pass() { echo "PASS $1"; }
fail() {
  echo "FAIL $1"
  sed 's/^/    /' "$work/log" 2>/dev/null | head -20
  status=1
}
skip() { echo "SKIP $1"; }
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

cp "$here/samples/LWS/move_x.lws" "$work/scene.lws"
cp "$here/samples/LWS/simple_cube.lwo" "$work/"
scene=$work/scene.lws
out=$work/out/x.lws

# The exit code of a convert; its output goes to $work/log. A hang is 124.
convert() {
  timeout 60 "${standin[@]}" convert "$@" >"$work/log" 2>&1
}
fresh_out() {
  rm -rf "$work/out"
  mkdir "$work/out"
  printf 'old scene\n' >"$out"
  printf 'old sidecar\n' >"$out.vacuize.json"
}
old_scene() { [ "$(cat "$out" 2>/dev/null)" = "old scene" ]; }
old_sidecar() { [ "$(cat "$out.vacuize.json" 2>/dev/null)" = "old sidecar" ]; }
new_pair() { grep -q '^AddNullObject 10000000 simple_cube.lwo' "$out" && grep -q '"originalFile"' "$out.vacuize.json"; }
# No temporary file and no journal (the files of a run, not what a check put there).
no_leftovers() {
  ! ls -A "$1" | grep -qE '\.[0-9a-f]{16}\.vacuize-tmp$' &&
    ! find "$1" -maxdepth 1 -type f -name '*.vacuize-journal' | grep -q .
}
says() { grep -qF -- "$1" "$work/log"; }

# A link, a fifo or a folder at each path of the output.
printf 'victim\n' >"$work/victim"
fresh_out
ln -s "$work/victim" "$out.vacuize-tmp"
convert "$scene" -o "$out"
code=$?
check "a link at the old temporary name is not followed" \
  eval '[ $code -eq 0 ] && [ "$(cat "$work/victim")" = victim ] && [ ! -L "$out" ] && new_pair && [ -L "$out.vacuize-tmp" ]'

fresh_out
mkfifo "$out.vacuize-tmp"
convert "$scene" -o "$out"
code=$?
check "a fifo at the old temporary name hangs nothing" eval '[ $code -eq 0 ] && new_pair && [ -p "$out.vacuize-tmp" ]'

fresh_out
mkdir "$out.vacuize-tmp"
convert "$scene" -o "$out"
code=$?
check "a folder at the old temporary name is left alone" eval '[ $code -eq 0 ] && new_pair && [ -d "$out.vacuize-tmp" ]'

fresh_out
rm "$out"
ln -s "$work/victim" "$out"
convert "$scene" -o "$out"
code=$?
check "a link at the output is replaced, its target is not" \
  eval '[ $code -eq 0 ] && [ ! -L "$out" ] && new_pair && [ "$(cat "$work/victim")" = victim ]'

for kind in folder fifo; do
  for place in scene sidecar journal; do
    fresh_out
    case $place in scene) path=$out ;; sidecar) path=$out.vacuize.json ;; journal) path=$out.vacuize-journal ;; esac
    rm -f "$path"
    if [ $kind = folder ]; then mkdir "$path"; else mkfifo "$path"; fi
    convert "$scene" -o "$out"
    code=$?
    check "a $kind at the $place: exit 2, nothing replaced, nothing left" eval \
      '[ $code -eq 2 ] && { [ $place = scene ] || old_scene; } && { [ $place = sidecar ] || old_sidecar; } &&
       { [ -d "$path" ] || [ -p "$path" ]; } && no_leftovers "$work/out"'
  done
done
fresh_out
ln -s "$work/victim" "$out.vacuize-journal"
convert "$scene" -o "$out"
code=$?
check "a link at the journal: exit 2, nothing replaced" \
  eval '[ $code -eq 2 ] && old_scene && old_sidecar && [ "$(cat "$work/victim")" = victim ]'

# The input as the output.
cp "$scene" "$work/input.lws"
ln -s input.lws "$work/input-link.lws"
for given in input.lws input-link.lws; do
  convert "$work/input.lws" -o "$work/$given"
  code=$?
  check "the input as the output ($given): refused" \
    eval '[ $code -eq 2 ] && says "is the scene itself; give --in-place" && cmp -s "$scene" "$work/input.lws"'
done
convert "$work/input.lws" --in-place
code=$?
check "--in-place replaces the input, and it reads back" \
  eval '[ $code -eq 0 ] && grep -q "^AddNullObject" "$work/input.lws" && convert --check "$work/input.lws"'

# --pictures into a file.
fresh_out
convert "$scene" -o "$out" --pictures "$work/victim"
code=$?
check "--pictures into a file: exit 2 before anything runs" \
  eval '[ $code -eq 2 ] && says "--pictures $work/victim: is a file, not a folder" && old_scene && old_sidecar'

# Read-only folders, as a user who is not root.
as_user=()
if [ $under_wine -eq 1 ]; then
  skip "read-only folders: not under Wine, whose prefix belongs to one user"
elif [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null &&
    setpriv --reuid=65534 --regid=65534 --clear-groups test -x "${standin[0]}"; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
fi
if [ $under_wine -eq 1 ]; then
  :
elif [ "$(id -u)" -eq 0 ] && [ ${#as_user[@]} -eq 0 ]; then
  skip "read-only folders: running as root, and no other user can run ${standin[0]}"
else
  fresh_out
  chmod 755 "$work/out"
  chmod 644 "$out" "$out.vacuize.json"
  chmod 555 "$work/out"
  timeout 60 "${as_user[@]}" "${standin[@]}" convert "$scene" -o "$out" >"$work/log" 2>&1
  code=$?
  check "a read-only output folder: exit 2, nothing replaced, nothing left" \
    eval '[ $code -eq 2 ] && says "cannot" && old_scene && old_sidecar && no_leftovers "$work/out"'
  mkdir -p "$work/pictures"
  chmod 555 "$work/pictures"
  chmod 777 "$work/out"
  timeout 60 "${as_user[@]}" "${standin[@]}" convert "$scene" -o "$out" --pictures "$work/pictures" >"$work/log" 2>&1
  code=$?
  check "a read-only pictures folder: exit 2 before anything runs" \
    eval '[ $code -eq 2 ] && says "--pictures $work/pictures: cannot write into it" && old_scene && old_sidecar'
  chmod 755 "$work/out" "$work/pictures"
fi

# A full disk: a tmpfs too small for the output, holding an old pair.
awk -v n=5000 'BEGIN { printf "LWSC\n5\n\n"
  for (k = 0; k < n; k++) printf "LoadObjectLayer 1 %08x simple_cube.lwo\nShadowOptions 7\n\n", 268435456 + k
  printf "AmbientColor 1 1 1\n" }' >"$work/big.lws"
full_disk_check() {
  local disk=$1
  mount -t tmpfs -o size=256k tmpfs "$disk" || return 77
  printf 'old scene\n' >"$disk/x.lws"
  printf 'old sidecar\n' >"$disk/x.lws.vacuize.json"
  timeout 120 "${standin[@]}" convert "$work/big.lws" -o "$disk/x.lws" --select-all >"$work/log" 2>&1
  local code=$?
  [ $code -eq 2 ] && grep -q "No space left on device" "$work/log" &&
    [ "$(cat "$disk/x.lws")" = "old scene" ] && [ "$(cat "$disk/x.lws.vacuize.json")" = "old sidecar" ] &&
    [ "$(ls -A "$disk" | wc -l)" -eq 2 ]
}
mkdir -p "$work/disk"
export -f full_disk_check
export work
if [ $under_wine -eq 1 ]; then
  code=78
elif [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=16k tmpfs "$work/disk" 2>/dev/null; then
  umount "$work/disk"
  full_disk_check "$work/disk"
  code=$?
  umount "$work/disk"
elif unshare -rm true 2>/dev/null; then
  unshare -rm bash -c 'standin=("${@:2}"); full_disk_check "$1"' _ "$work/disk" "${standin[@]}"
  code=$?
else
  code=77
fi
if [ $code -eq 78 ]; then
  skip "a full disk: not under Wine"
elif [ $code -eq 77 ]; then
  skip "a full disk: no tmpfs can be mounted here (neither root nor a user namespace)"
else
  check "a full disk: exit 2, the old pair whole, nothing left" [ $code -eq 0 ]
fi

# Two converts to one output at once, again and again: each ends whole, and
# the pair in place is one run's scene with that run's sidecar.
awk -v n=3000 'BEGIN { printf "LWSC\n5\n\n"
  for (k = 0; k < n; k++) printf "LoadObjectLayer 1 %08x simple_cube.lwo\nShadowOptions 7\n\n", 268435456 + k
  printf "AmbientColor 1 1 1\n" }' >"$work/many.lws"
mkdir -p "$work/race"
race=$work/race/x.lws
mixed=0
for round in 1 2 3 4 5 6 7 8; do
  "${standin[@]}" convert "$work/many.lws" -o "$race" --select-all --prefix A${round}_ >"$work/race-a.log" 2>&1 &
  a=$!
  "${standin[@]}" convert "$work/many.lws" -o "$race" --select-all --prefix B${round}_ >"$work/race-b.log" 2>&1 &
  b=$!
  wait $a || mixed=1
  wait $b || mixed=1
  scene_prefix=$(grep -m1 '^AddNullObject' "$race" | awk '{ print $3 }' | cut -d_ -f1)
  sidecar_prefix=$(grep -m1 '"name"' "$race.vacuize.json" | sed 's/.*"name": "\([^_]*\)_.*/\1/')
  [ "$scene_prefix" = "$sidecar_prefix" ] && [ "$(grep -c '^AddNullObject' "$race")" -eq 3000 ] &&
    [ "$(grep -c '"originalFile"' "$race.vacuize.json")" -eq 3000 ] || mixed=1
done
cp "$work/race-a.log" "$work/log"
check "two converts to one output at once: both exit 0, the pair never mixed, nothing left" \
  eval '[ $mixed -eq 0 ] && no_leftovers "$work/race"'

exit $status
