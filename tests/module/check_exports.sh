#!/usr/bin/env bash
# Checks that a built module exports exactly one symbol, the data symbol
# _mod_descrip, and (for the Windows module) that it needs nothing but the
# system's own DLLs. Prints one PASS or FAIL line per check.
set -uo pipefail
flavour=$1
module=$2
status=0

check() {
  local name=$1 ok=$2 detail=$3
  if [ "$ok" = yes ]; then echo "PASS $name"; else echo "FAIL $name: $detail"; status=1; fi
}

if [ "$flavour" = native ]; then
  exports=$(nm -D --defined-only "$module" | awk '{print $2 " " $3}')
  [ "$exports" = "D _mod_descrip" ] || [ "$exports" = "B _mod_descrip" ] && ok=yes || ok=no
  check "native module exports only the data symbol _mod_descrip" $ok "$exports"
else
  dump=$(i686-w64-mingw32-objdump -p "$module")
  exports=$(echo "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && NF==0{on=0} on{print $NF}')
  [ "$exports" = "_mod_descrip" ] && ok=yes || ok=no
  check "windows module exports only _mod_descrip" $ok "$exports"
  name=$(echo "$dump" | awk '/^Name[ \t]/{print $NF; exit}')
  [ "$name" = "pluginServer.p" ] && ok=yes || ok=no
  check "windows module's internal name is pluginServer.p" $ok "$name"
  # A data export lies outside the code section.
  rva=$(echo "$dump" | sed -n 's/.*\] \([0-9a-f]*\) Export RVA.*/\1/p' | head -n 1)
  text=$(i686-w64-mingw32-objdump -h "$module" | awk '$2==".text"{print $4, $3}')
  read -r text_start text_size <<<"$text"
  base=$(echo "$dump" | awk '/^ImageBase/{print $2}')
  offset=$(( 0x$rva + 0x$base ))
  if [ -n "$rva" ] && { [ $offset -lt $((0x$text_start)) ] || [ $offset -ge $((0x$text_start + 0x$text_size)) ]; }; then ok=yes; else ok=no; fi
  check "windows module's _mod_descrip is data, not code" $ok "rva $rva, .text $text"
  dlls=$(echo "$dump" | awk '/DLL Name:/{print tolower($3)}' | sort -u)
  foreign=$(echo "$dlls" | grep -Ev '^(kernel32|msvcrt|user32|advapi32|ntdll|ucrtbase|api-ms-win-.*)\.dll$' || true)
  [ -z "$foreign" ] && ok=yes || ok=no
  check "windows module imports only system DLLs" $ok "$foreign"
fi
exit $status
