#!/usr/bin/env bash
# Builds the .deb with CPack, has lintian check it (no error, warning or info), unpacks it with
# dpkg-deb and checks that it holds exactly the expected files and gives their size, then plays a
# piped game with the unpacked game.
# Usage: deb_package_test.sh CPACK CPACK_CONFIG EXPECTED_TEXTS GAME_PATH EXPECTED_FILE...
# (paths inside the package, without a leading slash; GAME_PATH is the game's)
set -euo pipefail
cpack=$1
config=$2
expected_texts=$3
game_path=$4
shift 4
# shellcheck source=package_checks.sh
source "$(dirname "$0")/package_checks.sh"
package_for_test "$cpack" "$config" 'rozunda_*.deb' -G DEB
deb=$package

# lintian's own note that it runs as root is no finding; pedantic tags may stay. Its temporary
# folders (mldbm-elf-*), which it leaves behind, go in the work folder and with it.
found=$(TMPDIR=$work lintian -I -E "$deb" 2>&1 | grep -v '^running with root privileges' || true)
if [[ -n $found ]]; then
    printf 'lintian finds:\n%s\n' "$found"
    exit 1
fi
echo "lintian finds nothing"

dpkg-deb -c "$deb" | expect_modes "$(basename "$deb")"
dpkg-deb -x "$deb" "$work/unpacked"
listed=$(cd "$work/unpacked" && find . -type f -o -type l | sed 's|^\./||')
expect_files "$(basename "$deb")" "$listed" "$(printf '%s\n' "$@")"
echo "it holds what it should"

# Its Installed-Size is what Debian's dpkg-gencontrol counts for these files, whatever file system
# it was packed on: each file's size in KiB rounded up, and 1 for each folder.
counted=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '
    /^d/ { kib += 1; next } { kib += int(($3 + 1023) / 1024) } END { print kib }')
given=$(dpkg-deb -f "$deb" Installed-Size)
[[ $given == "$counted" ]] ||
    { echo "its Installed-Size is $given KiB, and its files make $counted KiB"; exit 1; }
echo "its Installed-Size, $given KiB, is its files'"

expect_game_plays "$work/unpacked/$game_path" "$expected_texts"
