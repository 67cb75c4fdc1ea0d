#!/usr/bin/env bash
# Packs the Linux release, reproducibly: a gzip-compressed tar whose entries
# come in a fixed order, all dated at the build's moment, owned by 0:0 with
# no owner names, with fixed permissions, and gzip's header holding neither
# a name nor a time; SHA256SUMS beside it names its checksum.
#   pack_linux_tarball.sh OUT_FOLDER NAME EPOCH CONVERTER MODULE INSTALL_TEXT LICENCE NOTICES
# gives OUT_FOLDER/NAME-linux-x86_64.tar.gz, holding NAME/ with INSTALL.txt,
# LICENSE.txt, THIRD-PARTY-NOTICES.txt, vacuize (the converter) and
# vacuize.so (the module it loads by default, beside it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/staging.sh"
out=$1
name=$2
epoch=$3
archive=$name-linux-x86_64.tar.gz
entries=(
  "$6 INSTALL.txt 644"
  "$7 LICENSE.txt 644"
  "$8 THIRD-PARTY-NOTICES.txt 644"
  "$4 vacuize 755"
  "$5 vacuize.so 644"
)
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "$out/.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT

mkdir "$stage/$name"
listed=("$name")
for entry in "${entries[@]}"; do
  read -r file path mode <<<"$entry"
  stage_entry "$stage/$name" "$file" "$path" "$mode" "$epoch"
  listed+=("$name/$path")
done
chmod 755 "$stage/$name"
touch -d "@$epoch" "$stage/$name"
rm -f "$out/$archive"
(cd "$stage" && tar --create --format=ustar --no-recursion --numeric-owner --owner=0 --group=0 \
  --mtime="@$epoch" "${listed[@]}") | gzip -n -9 >"$out/$archive"
record_checksum "$out" "$archive"
echo "$out/$archive"
