#!/usr/bin/env bash
# Builds a release archive with CPack and checks that it holds exactly the expected files.
# Usage: archive_contents_test.sh CPACK CPACK_CONFIG ARCHIVE_NAME EXPECTED_FILE...
# (file paths inside the archive's top folder, which is named like the archive)
set -euo pipefail
cpack=$1
config=$2
name=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$config" -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
archive=$(find "$work" -maxdepth 1 -name "$name.*" -type f | head -n 1)
if [[ -z $archive ]]; then
    echo "no archive named $name was made:"
    ls "$work"
    exit 1
fi
listed=$(cd "$work" && cmake -E tar tf "$(basename "$archive")" | grep -v '/$' | sort)
expected=$(printf "$name/%s\n" "$@" | sort)
if [[ $listed != "$expected" ]]; then
    echo "$(basename "$archive") holds:"
    printf '%s\n' "$listed"
    echo "but should hold:"
    printf '%s\n' "$expected"
    exit 1
fi
echo "$(basename "$archive") holds what it should"
