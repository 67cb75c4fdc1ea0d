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
for file in bin/standin bin/vacuize bin/vacuize.so share/man/man1/vacuize.1 share/bash-completion/completions/vacuize; do
  [ -f "$prefix/$file" ] || { echo "FAIL no $prefix/$file"; exit 1; }
done
completions=$(bash -c '. "$1"; COMP_WORDS=(vacuize convert --sel); COMP_CWORD=2; _vacuize; echo "${COMPREPLY[*]}"' - \
  "$prefix/share/bash-completion/completions/vacuize")
[ "$completions" = "--select --select-pattern --select-file --select-all" ] ||
  { echo "FAIL the installed completion of 'vacuize convert --sel' gives: $completions"; exit 1; }
mkdir -p "$prefix/out"
if "$prefix/bin/vacuize" convert "$here/samples/LWS/move_x.lws" -o "$prefix/out/move_x.lws" >"$prefix/log" 2>&1 &&
  cmp -s "$prefix/out/move_x.lws" "$here/expected/move_x_current.lws"; then
  echo "PASS the installed vacuize converts with the installed module"
else
  echo "FAIL the installed vacuize did not convert as expected:"
  cat "$prefix/log"
  exit 1
fi
