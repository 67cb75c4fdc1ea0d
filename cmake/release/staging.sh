# Shared by the pack scripts: the archive's entries laid out in a staging
# folder with fixed permissions and the build's moment as their date, and the
# archive's line in SHA256SUMS beside it.

# stage_entry FOLDER FILE PATH MODE EPOCH: FILE copied to FOLDER/PATH.
stage_entry() {
  local folder=$1 file=$2 path=$3 mode=$4 epoch=$5
  [ -f "$file" ] || { echo "pack: no $file for $path" >&2; return 1; }
  mkdir -p "$folder/$(dirname "$path")"
  cp "$file" "$folder/$path"
  chmod "$mode" "$folder/$path"
  touch -d "@$epoch" "$folder/$path"
}

# record_checksum FOLDER ARCHIVE: SHA256SUMS in FOLDER names ARCHIVE's
# checksum beside those of the other archives packed there.
record_checksum() {
  local folder=$1 archive=$2
  (cd "$folder" &&
    { [ -f SHA256SUMS ] && grep -v "  $archive\$" SHA256SUMS || true; sha256sum "$archive"; } | sort -k 2 >SHA256SUMS.new &&
    mv SHA256SUMS.new SHA256SUMS)
}
