#!/usr/bin/env bash
# A scene larger than 1 GiB (more than a string holds in a 32-bit process):
# two objects among lines of a mebibyte, converted and restored by the given
# vacuize (a wrapper such as wine may come first). The conversion must make
# both objects nulls and keep every other line; the restore must give the
# scene back byte for byte. The files are removed when it passes.
#   large_scene.sh FOLDER VACUIZE...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$(mkdir -p "$1" && cd "$1" && pwd)
shift
fail() { echo "FAIL: $*"; exit 1; }

cp "$here/samples/LWS/simple_cube.lwo" "$folder/cube.lwo"
long="Comment $(head -c $((1024 * 1024 - 16)) /dev/zero | tr '\0' x)"
long_lines() { for _ in $(seq "$1"); do printf '%s\n' "$long"; done; }
{
  printf 'LWSC\n5\n\nFirstFrame 1\nLastFrame 60\n\n'
  printf 'LoadObjectLayer 1 10000000 cube.lwo\nShowObject 7 -1 0.376471 0.878431 0.941176\n'
  long_lines 600
  printf 'ShadowOptions 7\n\nLoadObjectLayer 1 10000001 cube.lwo\nShadowOptions 7\n\n'
  long_lines 500
  printf 'AmbientColor 1 1 1\n'
} >"$folder/scene.lws"
size=$(stat -c %s "$folder/scene.lws")
[ "$size" -gt $((1024 * 1024 * 1024)) ] || fail "the scene is only $size bytes"

cd "$folder"
"$@" convert scene.lws -o light.lws --select-all --disable-shadows >convert.out 2>&1 ||
  fail "convert: $(cat convert.out)"
grep -q '^objects converted: 2,' convert.out || fail "convert said: $(cat convert.out)"
nulls=$(grep -c '^AddNullObject 1000000[01] cube.lwo$' light.lws || true)
[ "$nulls" = 2 ] || fail "$nulls of the 2 objects are nulls"
kept=$(grep -c '^Comment ' light.lws || true)
[ "$kept" = 1100 ] || fail "$kept of the 1100 long lines are kept"
"$@" restore light.lws -o back.lws >restore.out 2>&1 || fail "restore: $(cat restore.out)"
cmp -s back.lws scene.lws || fail "the restored scene differs from the scene"
echo "PASS: a scene of $size bytes converted and restored"
rm -rf "$folder"
