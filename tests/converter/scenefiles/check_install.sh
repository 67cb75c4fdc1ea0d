#!/usr/bin/env bash
# `cmake --install BUILD --prefix PREFIX` puts the programs and the module
# side by side in PREFIX/bin, and the installed vacuize converts a scene with
# the installed module (found next to it).
#   check_install.sh BUILD PREFIX
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$2
rm -rf "$prefix"
cmake --install "$1" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
for file in vacuize standin vacuize.so; do
  [ -f "$prefix/bin/$file" ] || { echo "FAIL no $prefix/bin/$file"; exit 1; }
done
mkdir -p "$prefix/out"
if "$prefix/bin/vacuize" convert "$here/samples/LWS/move_x.lws" -o "$prefix/out/move_x.lws" >"$prefix/log" 2>&1 &&
  cmp -s "$prefix/out/move_x.lws" "$here/expected/move_x_current.lws"; then
  echo "PASS the installed vacuize converts with the installed module"
else
  echo "FAIL the installed vacuize did not convert as expected:"
  cat "$prefix/log"
  exit 1
fi
