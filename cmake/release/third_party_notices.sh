#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES.txt: the copyright and licence of each library
# and font built into the converter (the modules hold none), taken from the
# Debian package that supplied it (/usr/share/doc/PACKAGE/copyright). Of each
# package's copyright file it keeps the paragraphs of the files the build
# uses and the licences they name; the paragraphs of the package's own
# tests, tools and packaging are left out, as none of those is shipped.
#   third_party_notices.sh OUT
set -euo pipefail
out=$1

# PACKAGE|WHAT IT IS|FILES USED (the copyright file's Files: patterns)
components=(
  "libcli11-dev|CLI11: the converter's command line|*"
  "nlohmann-json3-dev|JSON for Modern C++ (nlohmann/json): a header library the converter is compiled with|* include/nlohmann/detail/conversions/to_chars.hpp include/nlohmann/detail/output/serializer.hpp"
  "libstb-dev|stb_truetype and stb_image_write: how the converter draws and saves panel pictures|*"
  "fonts-dejavu-core|DejaVu Sans: the font embedded in the converter for panel texts|*"
)

# The copyright file's paragraphs for the Files: patterns given, then the
# stand-alone License: paragraphs that those name.
used_paragraphs() {  # COPYRIGHT_FILE PATTERNS
  awk -v wanted="$2" '
    BEGIN { n = split(wanted, list, " "); for (i = 1; i <= n; i++) used[list[i]] = 1 }
    function flush() {
      if (files != "" && files in used) { kept[++count] = text; names = names " or " licence }
      else if (files == "" && licence != "") spare[licence] = text
      text = files = licence = ""
    }
    /^[ \t]*$/ { flush(); next }
    { text = text $0 "\n" }
    /^Files:/ { files = $0; sub(/^Files:[ \t]*/, "", files) }
    /^License:/ { licence = $0; sub(/^License:[ \t]*/, "", licence) }
    END {
      flush()
      for (i = 1; i <= count; i++) print kept[i]
      n = split(names, parts, / or /)
      for (i = 1; i <= n; i++)
        if (parts[i] in spare && !(parts[i] in shown)) { print spare[parts[i]]; shown[parts[i]] = 1 }
    }' "$1"
}

{
  echo "Third-party notices"
  echo
  echo "The converter (vacuize, vacuize.exe) contains the following works of others,"
  echo "under the licences below."
  for component in "${components[@]}"; do
    IFS='|' read -r package what patterns <<<"$component"
    copyright=/usr/share/doc/$package/copyright
    [ -f "$copyright" ] || { echo "third_party_notices: no $copyright (install $package)" >&2; exit 1; }
    version=$(dpkg-query -W -f='${Version}' "$package")
    echo
    echo "=============================================================================="
    echo "$what"
    echo "(as packaged by Debian: $package $version)"
    echo "=============================================================================="
    echo
    used_paragraphs "$copyright" "$patterns"
  done
} >"$out.part"
mv "$out.part" "$out"
