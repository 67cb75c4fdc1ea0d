#!/usr/bin/env bash
# Packs the Linux archive from two Release builds made in differently named
# folders, and holds when both are the same bytes, SHA256SUMS matches, gzip's
# header holds no name or time, and the archive unpacks to its entries in
# their fixed order, owned by 0:0, with fixed permissions and dated at the
# build's moment; when the converter and the module, stripped, need nothing
# beyond the C library (of Debian 12's version at most); and when the
# unpacked converter converts every scene-file case to the bytes kept for it;
# and when the notices hold each work's copyright and licence.
#   check_linux_tarball.sh PACK_FIRST PACK_SECOND NAME VERSION EPOCH
set -uo pipefail
name=$3
version=$4
epoch=$5
source "$(dirname "${BASH_SOURCE[0]}")/release_checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vacuize-tarball.XXXXXX")
trap 'rm -rf "$work"' EXIT
archive=$name-linux-x86_64.tar.gz
problems=()
pack_twice "$1" "$2" "$work" "$archive"
tarball=$work/first/$archive

# Bytes 3 to 7 of gzip's header: its flags (1 << 3 when a name follows) and the time.
[ "$(od -An -tx1 -j 3 -N 5 "$tarball" | tr -d ' ')" = 0000000000 ] ||
  problems+=("gzip's header of $archive holds a name or a time")

listing=$(TZ=UTC tar --list --verbose --numeric-owner --full-time -f "$tarball")
expect_entries "$(awk '{print $NF}' <<<"$listing")" \
  "$(printf "$name%s\n" / /INSTALL.txt /LICENSE.txt /THIRD-PARTY-NOTICES.txt /vacuize /vacuize.so)"
moment=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
while read -r mode owner _ day time entry; do
  case "$entry" in */) wanted=drwxr-xr-x ;; */vacuize) wanted=-rwxr-xr-x ;; *) wanted=-rw-r--r-- ;; esac
  [ "$mode" = "$wanted" ] || problems+=("$entry has mode $mode, not $wanted")
  [ "$owner" = 0/0 ] || problems+=("$entry is owned by $owner, not 0/0")
  [ "$day $time" = "$moment" ] || problems+=("$entry is dated $day $time, not at the build's moment ($moment)")
done <<<"$listing"

mkdir "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked" || { echo "FAIL cannot unpack $archive"; exit 1; }
# What Debian 12's base system has: the C library and its parts.
allowed='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|ld-linux-x86-64\.so\.2)$'
for file in vacuize vacuize.so; do
  path=$work/unpacked/$name/$file
  [ -f "$path" ] || { problems+=("no $file"); continue; }
  needed=$(readelf -d "$path" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  echo "$file needs: $(echo $needed)"
  beyond=$(grep -Ev "$allowed" <<<"$needed")
  [ -z "$beyond" ] || problems+=("$file needs $(echo $beyond) beyond the C library")
  newest=$(objdump -p "$path" | grep -Eo 'GLIBC_[0-9.]+' | sed 's/GLIBC_//' | sort -V | tail -n 1)
  echo "$file needs the C library's version $newest"
  [ "$(printf '%s\n' "$newest" 2.36 | sort -V | tail -n 1)" = 2.36 ] ||
    problems+=("$file needs the C library's version $newest, newer than Debian 12's 2.36")
  sections=$(readelf -S -W "$path" | grep -Eo '\.(symtab|debug[a-z_]*)' | sort -u)
  [ -z "$sections" ] || problems+=("$file is not stripped: $(echo $sections)")
done

"$work/unpacked/$name/vacuize" --version | grep -qx "vacuize $version" ||
  problems+=("the unpacked vacuize --version does not say vacuize $version")
expect_cases_converted "$work/converted" "$work/unpacked/$name/vacuize"

expect_notices "$work/unpacked/$name/THIRD-PARTY-NOTICES.txt"
report "$archive is the same from both builds and unpacks to the converter and its module of version $version, needing only the C library, and the texts; the converter converts every case"
