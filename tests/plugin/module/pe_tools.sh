# Sourced by the checks of Windows files: the MinGW tools that read a file of
# that file's own machine type, since each objdump and windres reads only
# its own.
#   pe_machine FILE      prints i386, x86-64 or the machine's number
#   pe_tool FILE TOOL    prints the tool's name for that machine, e.g. x86_64-w64-mingw32-objdump

pe_machine() {
  local header machine
  header=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
  [ -n "$header" ] || return 1
  [ "$(od -An -c -j "$header" -N 2 "$1" | tr -d ' ')" = PE ] || return 1
  machine=$(od -An -tx2 -j $((header + 4)) -N 2 "$1" | tr -d ' ')
  case "$machine" in
    014c) echo i386 ;;
    8664) echo x86-64 ;;
    *) echo "0x$machine" ;;
  esac
}

pe_tool() {
  case "$(pe_machine "$1")" in
    i386) echo "i686-w64-mingw32-$2" ;;
    x86-64) echo "x86_64-w64-mingw32-$2" ;;
    *) return 1 ;;
  esac
}
