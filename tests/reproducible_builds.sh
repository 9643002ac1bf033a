#!/usr/bin/env bash
# Builds the game, the .exe and every package twice, from two copies of the sources in two
# folders of different names, and checks that each artifact is the same to the byte in both and
# names neither folder. What differs is printed by name. Run as the test reproducible_builds; needs
# what the default and windows presets need, and dpkg-dev for the .deb.
# Usage: tests/reproducible_builds.sh   (from anywhere in the sources)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Both builds take the same time for their packages: the sources' last commit, unless given.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT

artifacts=(build/default/rozunda build/windows/rozunda.exe
    build/default/packages/rozunda_*_amd64.deb build/default/packages/rozunda-*-linux-x86_64.tar.gz
    build/windows/packages/rozunda-*-windows-x86_64.zip)

# A copy of the sources as they stand (what git tracks or would), built with the presets a player uses.
build_in() {
    local folder=$1
    mkdir -p "$folder"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
        tar -C "$folder" -xf -
    (
        cd "$folder"
        cmake --preset default && cmake --build --preset default
        cpack --preset deb && cpack --preset linux
        cmake --preset windows && cmake --build --preset windows && cpack --preset windows
    ) > "$folder.log" 2>&1 || { cat "$folder.log"; echo "the build in $folder failed"; exit 1; }
}

first=$work/first
second=$work/a-second-folder-with-a-longer-name
build_in "$first"
build_in "$second"

failures=0
for pattern in "${artifacts[@]}"; do
    one=$(compgen -G "$first/$pattern" | head -n 1 || true)
    two=$(compgen -G "$second/$pattern" | head -n 1 || true)
    name=${one#"$first/"}
    if [[ -z $one || -z $two ]]; then
        echo "MISSING: $pattern"
        failures=$((failures + 1))
    elif ! cmp -s "$one" "$two"; then
        echo "DIFFERS: $name"
        failures=$((failures + 1))
    elif grep -qaF -e "$first" -e "$second" -e "$root" "$one"; then
        echo "NAMES ITS FOLDER: $name"
        failures=$((failures + 1))
    else
        echo "same: $name"
    fi
done
((failures == 0)) || exit 1
echo "both builds gave the same bytes"
