#!/usr/bin/env bash
# Packs with CPack into FOLDER, as `cpack --config CONFIG -B FOLDER OPTION...` does, from a build
# folder anywhere: rpmbuild takes no path with a space, and CPack's archives no letter beyond
# ASCII in the C locale, so where FOLDER's path has either, CPack packs through a link to it from
# a folder of /tmp of its own, which goes when it is done. The packages land in FOLDER either way.
# Usage: cpack_plain_path.sh CPACK CONFIG FOLDER OPTION...
set -euo pipefail
(($# >= 3)) || { echo "usage: cpack_plain_path.sh CPACK CONFIG FOLDER OPTION..." >&2; exit 2; }
cpack=$1 config=$2 folder=$3
shift 3
mkdir -p "$folder"
if [[ $folder =~ ^[A-Za-z0-9._/+-]+$ ]]; then
    exec "$cpack" --config "$config" -B "$folder" "$@"
fi
plain=$(mktemp -d /tmp/rozunda-cpack-XXXXXX)
trap 'rm -rf "$plain"' EXIT
ln -s "$(realpath "$folder")" "$plain/packages"
"$cpack" --config "$config" -B "$plain/packages" "$@"
