#!/usr/bin/env bash
# Writes the source tarball OUTPUT (rozunda-VERSION.tar.gz): the sources' files under one top
# folder rozunda-VERSION/, in the byte order of their paths whatever order the file system lists
# them in (GNU tar's --sort=name sorts only what it finds in folders, not the names it is given),
# every entry owned by root, dated DATE and without group or other write, and a gzip header with
# no name or time: the same bytes whoever makes it, on any file system. The files are those
# source_files.sh lists (in a git checkout, those git tracks, which the release first makes sure
# are as committed). The tarball is written beside OUTPUT and takes its name only once whole: a
# failure leaves nothing.
# Usage: source_tarball.sh SOURCE_DIR VERSION DATE OUTPUT   (DATE as GNU tar's --mtime reads it)
set -euo pipefail
(($# == 4)) || { echo "usage: source_tarball.sh SOURCE_DIR VERSION DATE OUTPUT" >&2; exit 2; }
source=$1 version=$2 date=$3 output=$(realpath -m "$4")
scripts=$(dirname "$(realpath "$0")")
cd "$source"
trap 'rm -f "$output.new"' EXIT
bash "$scripts/source_files.sh" . | LC_ALL=C sort -z |
    LC_ALL=C tar --null --files-from=- --transform "s,^,rozunda-$version/,S" --owner=0 --group=0 \
        --numeric-owner --mtime="$date" --mode=a+rX,u+w,go-w --format=gnu -cf - |
    gzip -9n > "$output.new"
mv "$output.new" "$output"
