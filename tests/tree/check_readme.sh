#!/usr/bin/env bash
# Renders the README as GitHub does (cmark-gfm with tables) and checks that
# what renders is what the text means: every fenced code block is closed by
# its own fence, every table row is part of a table, and every heading line
# outside code renders as a heading.
#   check_readme.sh README.md
set -uo pipefail
readme=$1
if ! command -v cmark-gfm >/dev/null; then
  echo "FAIL cmark-gfm is not installed (scripts/common.sh installs it)"
  exit 1
fi
# One line per rendered block: its tag, first and last source line.
blocks=$(cmark-gfm --sourcepos -e table "$readme" |
  grep -oE '<(pre|table|h[1-6]) data-sourcepos="[0-9]+:[0-9]+-[0-9]+:[0-9]+"' |
  sed -E 's/^<([a-z0-9]+) data-sourcepos="([0-9]+):[0-9]+-([0-9]+):[0-9]+"$/\1 \2 \3/')
[ -n "$blocks" ] || { echo "FAIL cmark-gfm rendered nothing of $readme"; exit 1; }

awk -v file="$readme" '
  NR == FNR { kind[NR] = $1; first[NR] = $2; last[NR] = $3; blocks = NR; next }
  { text[FNR] = $0; lines = FNR }
  function fence(line) { return match(line, /^ ? ? ?(```|~~~)/) ? substr(line, RSTART + RLENGTH - 3, 3) : "" }
  function within(line, wanted,   b) {
    for (b = 1; b <= blocks; ++b)
      if (kind[b] ~ wanted && first[b] <= line && line <= last[b]) return 1
    return 0
  }
  function fail(line, what) { printf "FAIL %s:%d: %s\n", file, line, what; failed = 1 }
  END {
    for (b = 1; b <= blocks; ++b) {
      if (kind[b] != "pre" || fence(text[first[b]]) == "") continue
      if (last[b] == first[b] || fence(text[last[b]]) != fence(text[first[b]]))
        fail(first[b], "this code block is never closed; it runs to line " last[b])
    }
    for (n = 1; n <= lines; ++n) {
      if (within(n, "^pre$")) continue
      if (text[n] ~ /^ ? ? ?\|/ && !within(n, "^table$"))
        fail(n, "a table row that renders as text (a table starts after a blank line)")
      if (text[n] ~ /^ ? ? ?##?#?#?#?#?( |$)/ && !within(n, "^h[1-6]$"))
        fail(n, "a heading that does not render as one")
    }
    if (!failed) printf "PASS %s renders: %d blocks, every code block closed, every table row in a table\n", file, blocks
    exit failed
  }' <(echo "$blocks") "$readme"
