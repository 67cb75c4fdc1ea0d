#!/usr/bin/env bash
# One check of a built module, named by its first argument:
#   exports         it exports exactly one symbol, the data symbol _mod_descrip
#   internal-name   (Windows) its export table names it pluginServer.p
#   data-export     (Windows) that export lies outside the code section
#   system-imports  (Windows) it needs nothing but the system's own DLLs
#   no-timestamp    (Windows) its PE header carries no time stamp
#   machine         (Windows) its PE header names the machine of BITS (32: i386, 64: x86-64)
# Exits 0 when the check holds, else prints what it found and exits 1.
#   check_module.sh CHECK MODULE BITS
set -uo pipefail
check=$1
module=$2
bits=$3
source "$(dirname "${BASH_SOURCE[0]}")/pe_tools.sh"

fail() { echo "FAIL $check: $*"; exit 1; }

case "$module" in *.p | *.dll) flavour=windows ;; *) flavour=native ;; esac
[ -f "$module" ] || fail "no module file $module"
if [ "$flavour" = windows ]; then
  objdump=$(pe_tool "$module" objdump) || fail "not a PE file of a known machine: $module"
  dump=$($objdump -p "$module") || fail "$objdump cannot read $module"
fi

case "$flavour/$check" in
  native/exports)
    exports=$(nm -D --defined-only "$module" | awk '{print $2 " " $3}')
    [ "$exports" = "D _mod_descrip" ] || [ "$exports" = "B _mod_descrip" ] || fail "$exports"
    ;;
  windows/exports)
    exports=$(echo "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && NF==0{on=0} on{print $NF}')
    [ "$exports" = "_mod_descrip" ] || fail "$exports"
    ;;
  windows/internal-name)
    # The name the export table gives the library, whatever its file is called.
    name=$(echo "$dump" | awk '/^Name[ \t]/{print $NF; exit}')
    [ "$name" = "pluginServer.p" ] || fail "internal name $name"
    ;;
  windows/data-export)
    rva=$(echo "$dump" | sed -n 's/.*\] \([0-9a-f]*\) Export RVA.*/\1/p' | head -n 1)
    text=$($objdump -h "$module" | awk '$2==".text"{print $4, $3}')
    read -r text_start text_size <<<"$text"
    base=$(echo "$dump" | awk '/^ImageBase/{print $2}')
    [ -n "$rva" ] || fail "no export directory"
    offset=$((0x$rva + 0x$base))
    if [ $offset -ge $((0x$text_start)) ] && [ $offset -lt $((0x$text_start + 0x$text_size)) ]; then
      fail "export at rva $rva lies in .text ($text)"
    fi
    ;;
  windows/system-imports)
    dlls=$(echo "$dump" | awk '/DLL Name:/{print tolower($3)}' | sort -u)
    foreign=$(echo "$dlls" | grep -Ev '^(kernel32|msvcrt|user32|advapi32|ntdll|ucrtbase|api-ms-win-.*)\.dll$' || true)
    [ -z "$foreign" ] || fail "imports $foreign"
    ;;
  windows/no-timestamp)
    # The COFF header's TimeDateStamp: 8 bytes after the PE signature, whose
    # offset the DOS header holds at 0x3c.
    header=$(od -An -tu4 -j 60 -N 4 "$module" | tr -d ' ')
    stamp=$(od -An -tu4 -j $((header + 8)) -N 4 "$module" | tr -d ' ')
    [ "$stamp" = 0 ] || fail "time stamp $stamp"
    ;;
  windows/machine)
    machine=$(pe_machine "$module")
    case "$bits/$machine" in 32/i386 | 64/x86-64) ;; *) fail "machine $machine in a $bits-bit build" ;; esac
    ;;
  *) fail "no such check for a $flavour module" ;;
esac
echo "PASS $check: $module"
