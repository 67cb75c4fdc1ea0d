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
  # A scene on read-only media with a stale journal beside it is read all
  # the same: a read never needs to write.
  rm -rf "$work/read-only"
  mkdir "$work/read-only"
  cp "$scene" "$work/read-only/scene.lws"
  printf 'vacuize output journal 2\nprepare scene.lws.0123456789abcdef.vacuize-tmp scene.lws.vacuize.json.0123456789abcdef.vacuize-tmp\n' \
    >"$work/read-only/scene.lws.vacuize-journal"
  chmod 644 "$work/read-only/"*
  chmod 555 "$work/read-only"
  timeout 60 "${as_user[@]}" "${standin[@]}" convert --check "$work/read-only/scene.lws" >"$work/log" 2>&1
  code=$?
  check "a scene in a read-only folder with a stale journal: --check reads it" \
    eval '[ $code -eq 0 ] && says "reads and writes back the same bytes" && [ -s "$work/read-only/scene.lws.vacuize-journal" ]'
  chmod 755 "$work/read-only"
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

# Journals planted beside a scene: reading it (--check, --dry-run, a
# conversion to another folder) leaves every byte and entry of that folder
# as it was, whatever the journal holds.
snapshot() {
  (cd "$1" && for f in $(ls -A); do
    if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"; else echo "$f $(md5sum <"$f")"; fi
  done)
}
plant_journal() {
  local folder=$1 kind=$2 name=$3
  local journal=$folder/$name.vacuize-journal tmp=$folder/$name.0123456789abcdef.vacuize-tmp
  local side_tmp=$folder/$name.vacuize.json.fedcba9876543210.vacuize-tmp
  local header="vacuize output journal 2"
  local commit="commit 10 $(printf 'new scene\n' | sha256sum | cut -c1-64) 12 $(printf 'new sidecar\n' | sha256sum | cut -c1-64) none none"
  local prepare="prepare $name.0123456789abcdef.vacuize-tmp $name.vacuize.json.fedcba9876543210.vacuize-tmp"
  printf 'new scene\n' >"$tmp"
  printf 'new sidecar\n' >"$side_tmp"
  case $kind in
  committed) printf '%s\n%s\n%s\n' "$header" "$prepare" "$commit" >"$journal" ;;
  cut) printf '%s\n%s\n%s' "$header" "$prepare" "${commit:0:90}" >"$journal" ;;
  link) printf '%s\n%s\n%s\n' "$header" "$prepare" "$commit" >"$journal"
    rm "$tmp"
    ln -s "$work/victim" "$tmp" ;;
  hard-link) printf '%s\n%s\n%s\n' "$header" "$prepare" "$commit" >"$journal"
    rm "$tmp"
    ln "$work/victim" "$tmp" ;;
  nobody-owned) printf '%s\n%s\n%s\n' "$header" "$prepare" "$commit" >"$journal"
    chown 65534:65534 "$tmp" ;;
  other-output) printf '%s\nprepare other.lws.0123456789abcdef.vacuize-tmp other.lws.vacuize.json.0123456789abcdef.vacuize-tmp\n' \
    "$header" >"$journal"
    printf 'other\n' >"$folder/other.lws.0123456789abcdef.vacuize-tmp" ;;
  empty) : >"$journal" ;;
  binary) head -c 4096 /dev/urandom >"$journal" ;;
  huge) { echo "$header"; head -c $((3 << 20)) /dev/zero; } >"$journal" ;;
  esac
}
journal_kinds="committed cut link hard-link other-output empty binary huge"
# A temporary of another user's needs root to make (under Wine its owner is
# then not the runner's user either).
[ "$(id -u)" -eq 0 ] && journal_kinds="$journal_kinds nobody-owned"
printf 'new scene\n' >"$work/victim"
for kind in $journal_kinds; do
  rm -rf "$work/planted" "$work/elsewhere"
  mkdir "$work/planted" "$work/elsewhere"
  cp "$scene" "$work/simple_cube.lwo" "$work/planted/"
  plant_journal "$work/planted" "$kind" scene.lws
  before=$(snapshot "$work/planted")
  convert --check "$work/planted/scene.lws" && convert --dry-run "$work/planted/scene.lws" --select-all &&
    convert "$work/planted/scene.lws" -o "$work/elsewhere/x.lws" --select-all
  code=$?
  check "a $kind journal beside a scene: reading it changes no file there" \
    eval '[ $code -eq 0 ] && [ "$(snapshot "$work/planted")" = "$before" ] && [ -f "$work/elsewhere/x.lws" ]'
done

# The same journals beside an output: the write goes on, a journal that
# cannot be used is set aside by name, and a file outside that it names
# keeps its place and its bytes.
for kind in $journal_kinds; do
  fresh_out
  plant_journal "$work/out" "$kind" x.lws
  convert "$scene" -o "$out"
  code=$?
  # Wine shows every file with one name, so there a hard link is only kept
  # from harm (it is never renamed into the output), not told apart.
  check "a $kind journal beside the output: the write goes on, nothing outside changes" eval \
    '[ $code -eq 0 ] && new_pair && [ "$(cat "$work/victim")" = "new scene" ] && [ ! -e "$out.vacuize-journal" ] &&
     case $kind in committed|cut|empty) true ;; hard-link) [ $under_wine -eq 1 ] || says "set aside" ;;
       nobody-owned) says "set aside $out.vacuize-journal as" && says "which belongs to another user" &&
         [ "$(stat -c %u "$work/out/x.lws.0123456789abcdef.vacuize-tmp")" = 65534 ] ;;
       *) says "set aside $out.vacuize-journal as" ;; esac'
done

# Outputs that would be one file where case or the accents' form is not told
# apart, or through a link to one folder: refused before anything runs.
rm -rf "$work/A" "$work/B" "$work/one"
mkdir -p "$work/A" "$work/B" "$work/one"
# (--output-dir keeps the scenes' folders, so the two stand side by side.)
cp "$scene" "$work/A/Scene.lws"
cp "$scene" "$work/A/scene.lws"
cp "$work/simple_cube.lwo" "$work/A/"
convert "$work/A/Scene.lws" "$work/A/scene.lws" --output-dir "$work/one" --select-all
code=$?
check "A/Scene.lws and A/scene.lws into one folder: refused, naming both" \
  eval '[ $code -eq 2 ] && says "$work/A/Scene.lws and $work/A/scene.lws" && [ -z "$(ls -A "$work/one")" ]'
cp "$scene" "$work/A/sc$(printf '\xc3\xa9')ne.lws"
cp "$scene" "$work/A/sce$(printf '\xcc\x81')ne.lws"
convert "$work/A/sc$(printf '\xc3\xa9')ne.lws" "$work/A/sce$(printf '\xcc\x81')ne.lws" --output-dir "$work/one" --select-all
code=$?
check "one accented name composed and decomposed into one folder: refused" \
  eval '[ $code -eq 2 ] && says "which are one file" && [ -z "$(ls -A "$work/one")" ]'

# A name of 240 bytes: the temporaries' names are shortened to fit.
long=$(printf 'l%.0s' $(seq 236)).lws
cp "$scene" "$work/$long"
fresh_out
convert "$work/$long" -o "$work/out/$long" --select-all
code=$?
check "a scene name of 240 bytes is written" eval '[ $code -eq 0 ] && [ -f "$work/out/$long.vacuize.json" ] && no_leftovers "$work/out"'

# Large scenes, so that a batch of them still runs when it is killed.
awk -v n=30000 'BEGIN { printf "LWSC\n5\n\n"
  for (k = 0; k < n; k++) printf "LoadObjectLayer 1 %08x simple_cube.lwo\nShadowOptions 7\n\n", 268435456 + k
  printf "AmbientColor 1 1 1\n" }' >"$work/large.lws"
for s in 1 2 3 4 5 6; do cp "$work/large.lws" "$work/large$s.lws"; done
# Each process gone, or dead and not yet reaped (a zombie of a reaper that
# is slow or none).
all_dead() {
  local pid state
  for pid in "$@"; do
    state=$(ps -o stat= -p "$pid" 2>/dev/null)
    [ -z "$state" ] || [ "${state:0:1}" = Z ] || return 1
  done
}

# Scenes of the same names, larger since restore is quicker than convert,
# converted for the batches of restore.
mkdir "$work/for-restore"
awk -v n=100000 'BEGIN { printf "LWSC\n5\n\n"
  for (k = 0; k < n; k++) printf "LoadObjectLayer 1 %08x simple_cube.lwo\nShadowOptions 7\n\n", 268435456 + k
  printf "AmbientColor 1 1 1\n" }' >"$work/for-restore/large.lws"
for s in 1 2 3 4 5 6; do cp "$work/for-restore/large.lws" "$work/for-restore/large$s.lws"; done
cp "$here/samples/LWS/simple_cube.lwo" "$work/for-restore/"
"${standin[@]}" convert "$work"/for-restore/large?.lws --output-dir "$work/light" --select-all --jobs 3 >"$work/log" 2>&1 ||
  fail "the large scenes converted for restore"
# A batch of COMMAND over the large scenes given (of convert, or their
# converted scenes for restore), written below OUT; it replaces the shell
# it runs in, so that a background one is the batch itself.
batch_of() {
  local command=$1 out=$2
  shift 2
  if [ "$command" = convert ]; then
    exec "${standin[@]}" convert "${@/#/$work/}" --output-dir "$out" --select-all "${jobs[@]}"
  fi
  exec "${standin[@]}" restore "${@/#/$work/light/}" --output-dir "$out" "${jobs[@]}"
}

if [ $under_wine -eq 1 ]; then
  for command in convert restore; do
    # Under Wine each Windows process is a process of its own here, named by
    # its command line: the batch's and its workers' name this test's folder.
    rm -rf "$work/batch"
    mkdir "$work/batch"
    jobs=(--jobs 3)
    batch_of $command "$work/batch" large1.lws large2.lws large3.lws large4.lws large5.lws large6.lws \
      >"$work/log" 2>&1 &
    launcher=$!
    workers=
    for _ in $(seq 200); do
      workers=$(ps -eo pid=,args= | grep -F -- "$command --worker" | grep -F -- "$work/" | grep -F large | grep -v grep |
        awk '{ print $1 }')
      [ -n "$workers" ] && break
      sleep 0.05
    done
    program=$(basename "${standin[${#standin[@]}-1]}")
    batch=$(ps -eo pid=,args= | grep -F -- "$program $command $work/" | grep -F large1.lws | grep -v 'grep\|start.exe' |
      awk '{ print $1 }')
    [ -n "$batch" ] && kill -9 $batch
    wait $launcher 2>/dev/null
    sleep 2
    check "$command: workers die with their batch (kill -9 of the batch, a job object)" \
      eval '[ -n "$batch" ] && [ -n "$workers" ] && all_dead $workers'
  done
  skip "permissions, owners, the other worker cases, locks and open-file limits: native only"
  exit $status
fi

# Permissions and owners.
mode_of() { stat -c %a "$1"; }
cp "$scene" "$work/private.lws"
chmod 600 "$work/private.lws"
fresh_out
rm "$out" "$out.vacuize.json"
(umask 022 && convert "$work/private.lws" -o "$out" --select-all)
code=$?
check "from a 0600 scene, the output and the sidecar are 0600" \
  eval '[ $code -eq 0 ] && [ "$(mode_of "$out")" = 600 ] && [ "$(mode_of "$out.vacuize.json")" = 600 ]'
cp "$scene" "$work/kept.lws"
chmod 640 "$work/kept.lws"
printf '{}\n' >"$work/kept.lws.vacuize.json"
chmod 604 "$work/kept.lws.vacuize.json"
if [ "$(id -u)" -eq 0 ]; then chown 65534:65534 "$work/kept.lws" "$work/kept.lws.vacuize.json"; fi
convert "$work/kept.lws" --in-place --select-all
code=$?
check "--in-place keeps the scene's and the sidecar's modes (and owners, as root)" eval \
  '[ $code -eq 0 ] && [ "$(mode_of "$work/kept.lws")" = 640 ] && [ "$(mode_of "$work/kept.lws.vacuize.json")" = 604 ] &&
   { [ "$(id -u)" -ne 0 ] || [ "$(stat -c %u:%g "$work/kept.lws" "$work/kept.lws.vacuize.json" | sort -u)" = 65534:65534 ]; }'

# Workers and their batch, of each command.
workers_of() { pgrep -P "$1" | tr '\n' ' '; }
start_batch() {
  rm -rf "$work/batch"
  mkdir "$work/batch"
  set -m
  jobs=(--jobs 4)
  batch_of $1 "$work/batch" large1.lws large2.lws large3.lws large4.lws >"$work/log" 2>&1 &
  batch=$!
  set +m
  for _ in $(seq 100); do [ -n "$(workers_of $batch)" ] && break; sleep 0.05; done
  sleep 0.3
  workers=$(workers_of $batch)
}
all_gone() {
  sleep 0.5
  all_dead $workers
}
for command in convert restore; do
  start_batch $command
  kill -9 $batch
  wait $batch 2>/dev/null
  check "$command: workers die with their batch (kill -9 of the batch)" eval '[ -n "$workers" ] && all_gone'
  for worker in $workers; do kill -9 "$worker" 2>/dev/null; done
  start_batch $command
  kill -TERM $batch
  wait $batch
  code=$?
  check "$command: SIGTERM to a batch: its workers end, nothing is left, exit 143" \
    eval '[ $code -eq 143 ] && [ -n "$workers" ] && all_gone && no_leftovers "$work/batch" && says "interrupted:"'
  start_batch $command
  victim_worker=${workers%% *}
  kill -9 "$victim_worker"
  wait $batch
  code=$?
  check "$command: a worker killed by SIGKILL: the batch cleans up after it" \
    eval '[ $code -eq 3 ] && no_leftovers "$work/batch" && says "the worker crashed"'
done

# Another process holds the output's lock, for convert and for restore.
for command in convert restore; do
  fresh_out
  flock "$out.vacuize-journal" sleep 6 &
  holder=$!
  sleep 0.3
  started=$(date +%s%N)
  if [ $command = convert ]; then
    convert "$scene" -o "$out" --wait 2
  else
    timeout 60 "${standin[@]}" restore "$work/light/large1.lws" -o "$out" --wait 2 >"$work/log" 2>&1
  fi
  code=$?
  waited=$((($(date +%s%N) - started) / 1000000))
  kill $holder 2>/dev/null
  wait $holder 2>/dev/null
  check "$command: a held lock is said, and --wait 2 ends the wait" \
    eval '[ $code -eq 2 ] && says "waiting for another run that writes $out" && says "held it for 2 seconds" &&
          [ $waited -lt 5000 ] && old_scene && old_sidecar'
done

# --jobs beyond the open-file limit: with 64 open files allowed, 60 workers
# at once (two pipes' ends each) would run out of them.
rm -rf "$work/many" "$work/many-out" "$work/many-back"
mkdir "$work/many" "$work/many-out" "$work/many-back"
cp "$work/simple_cube.lwo" "$work/many/"
for s in $(seq 60); do cp "$scene" "$work/many/s$s.lws"; done
(ulimit -n 64 && "${standin[@]}" convert "$work"/many/s*.lws --output-dir "$work/many-out" --select-all --jobs 1000 \
  >"$work/log" 2>&1)
code=$?
check "--jobs 1000 with 64 open files allowed: every scene converted" \
  eval '[ $code -eq 0 ] && says "60 scenes, 60 done (0 up to date), 0 failed"'
(ulimit -n 64 && "${standin[@]}" restore "$work"/many-out/s*.lws --output-dir "$work/many-back" --jobs 1000 \
  >"$work/log" 2>&1)
code=$?
check "restore --jobs 1000 with 64 open files allowed: every scene restored" \
  eval '[ $code -eq 0 ] && says "60 scenes, 60 done (0 up to date), 0 failed" && cmp -s "$scene" "$work/many-back/s1.lws"'

exit $status
