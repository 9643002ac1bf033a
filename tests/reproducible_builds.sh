#!/usr/bin/env bash
# Builds the game, the .exe and every package more than once, from copies of the sources in
# folders of different names, and checks that each artifact is the same to the byte in every build
# and names none of the folders. The second build runs with umask 077; run as root, a third runs as
# an unprivileged user (nobody) in a folder of its own. What differs is printed by name. Run as the
# test reproducible_builds; needs what the default and windows presets need, dpkg-dev for the .deb
# and rpm for the .rpm.
# Usage: tests/reproducible_builds.sh   (from anywhere in the sources)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Every build takes the same time for its packages: the sources' last commit, unless given.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT

artifacts=(build/default/rozunda build/windows/rozunda.exe
    build/default/packages/rozunda_*_amd64.deb build/default/packages/rozunda-*-linux-x86_64.tar.gz
    build/default/packages/rozunda-*-1.x86_64.rpm
    build/windows/packages/rozunda-*-windows-x86_64.zip)

# A copy of the sources as they stand (what git tracks or would) in FOLDER, built with the presets
# a player uses: by this script's own user, or by the user USER:GROUP, who is given the folder, run
# through the command after it.  Usage: build_in FOLDER [USER:GROUP COMMAND...]
build_in() {
    local folder=$1 owner=${2:-}
    shift $(($# > 1 ? 2 : 1))
    mkdir -p "$folder"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
        tar -C "$folder" -xf -
    local steps="cmake --preset default && cmake --build --preset default &&
        cpack --preset deb && cpack --preset linux && cpack --preset rpm &&
        cmake --preset windows && cmake --build --preset windows && cpack --preset windows"
    [[ -z $owner ]] || chown -R "$owner" "$folder"
    (cd "$folder" && "$@" env HOME="$folder" bash -c "$steps") > "$folder.log" 2>&1 ||
        { cat "$folder.log"; echo "the build in $folder failed"; exit 1; }
}

first=$work/first
second=$work/a-second-folder-with-a-longer-name
build_in "$first"
(umask 077 && build_in "$second")
builds=("$first" "$second")
if (($(id -u) == 0)); then
    # A folder the unprivileged user owns, reached through folders it may enter.
    chmod 755 "$work"
    third=$work/built-by-nobody
    build_in "$third" nobody:nogroup setpriv --reuid=nobody --regid=nogroup --clear-groups
    builds+=("$third")
else
    echo "not root: no build as another user"
fi

failures=0
for pattern in "${artifacts[@]}"; do
    one=$(compgen -G "$first/$pattern" | head -n 1 || true)
    name=${one#"$first/"}
    if [[ -z $one ]]; then
        echo "MISSING: $pattern"
        failures=$((failures + 1))
        continue
    fi
    same=yes
    for build in "${builds[@]:1}"; do
        other=$(compgen -G "$build/$pattern" | head -n 1 || true)
        if [[ -z $other ]]; then
            echo "MISSING in $(basename "$build"): $pattern"
            same=no
        elif ! cmp -s "$one" "$other"; then
            echo "DIFFERS in $(basename "$build"): $name"
            same=no
        fi
    done
    if [[ $same == no ]]; then
        failures=$((failures + 1))
    elif grep -qaF -e "$work" -e "$root" "$one"; then
        echo "NAMES ITS FOLDER: $name"
        failures=$((failures + 1))
    else
        echo "same: $name"
    fi
done
((failures == 0)) || exit 1
echo "every build gave the same bytes"
