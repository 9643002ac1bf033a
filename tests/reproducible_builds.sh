#!/usr/bin/env bash
# Builds the game, the .exe, every package and the Windows installer more than once, from copies
# of the sources in folders of different names and from the source tarball, and checks that each
# artifact is the same to the byte in every build and names none of the folders. No SOURCE_DATE_EPOCH is given
# unless the caller gives one: every build takes the release's date from the sources. The second
# build runs with umask 077; the third is unpacked from the source tarball the release makes; run
# as root, a fourth runs as an unprivileged user (nobody) in a folder of its own that it can reach
# wherever the checkout lies (under /tmp, removed however the test ends). What differs is printed
# by name. Run as the test reproducible_builds; needs what the default and windows presets need,
# dpkg-dev for the .deb, rpm for the .rpm, wixl and libmsi's bindings for the .msi, and a git
# checkout, whose files it copies: in sources unpacked from the tarball, which has no .git, it
# skips.
# Usage: tests/reproducible_builds.sh   (from anywhere in the sources)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
skipped=77
if [[ ! -e $root/.git ]]; then
    echo "skipped: the sources are not a git checkout (a source tarball), so which files are the" \
        "sources is not known"
    exit $skipped
fi
source "$root/tests/guard.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-reproducible-XXXXXX")
guard_on_exit rm -rf "$work"
version=$(sed -n 's/^project(rozunda VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
release_date=$(sed -n 's/^set(ROZUNDA_RELEASE_DATE \(.*\))$/\1/p' "$root/CMakeLists.txt")

artifacts=(build/default/rozunda build/windows/rozunda.exe
    build/default/packages/rozunda_*_amd64.deb build/default/packages/rozunda-*-linux-x86_64.tar.gz
    build/default/packages/rozunda-*-1.x86_64.rpm
    build/windows/packages/rozunda-*-windows-x86_64.zip
    build/windows/packages/rozunda-*-windows-x86_64.msi)

# The sources as they stand (what git tracks or would) copied into FOLDER.
copy_sources() {
    mkdir -p "$1"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
        tar -C "$1" -xf -
}

# The sources unpacked into FOLDER from the source tarball the release makes of them.
unpack_tarball() {
    local tarball=$work/rozunda-$version.tar.gz
    bash "$root/cmake/scripts/source_tarball.sh" "$root" "$version" "$release_date 00:00:00 UTC" \
        "$tarball"
    mkdir -p "$1"
    tar -C "$1" --strip-components=1 -xzf "$tarball"
    [[ ! -e $1/.git ]] || { echo "the source tarball holds .git"; exit 1; }
}

# Builds the sources in FOLDER with the presets a player uses: as this script's own user, or as
# the user USER:GROUP, who is given the folder, run through the command after it.
# Usage: build_in FOLDER [USER:GROUP COMMAND...]
build_in() {
    local folder=$1 owner=${2:-}
    shift $(($# > 1 ? 2 : 1))
    local steps="cmake --preset default && cmake --build --preset default &&
        cpack --preset deb && cpack --preset linux && cpack --preset rpm &&
        cmake --preset windows && cmake --build --preset windows && cpack --preset windows &&
        cmake --build build/windows --target rozunda_msi"
    [[ -z $owner ]] || chown -R "$owner" "$folder"
    (cd "$folder" && "$@" env HOME="$folder" bash -c "$steps") > "$folder.log" 2>&1 ||
        { cat "$folder.log"; echo "the build in $folder failed"; exit 1; }
}

first=$work/first
second=$work/a-second-folder-with-a-longer-name
from_tarball=$work/from-the-tarball
copy_sources "$first"
build_in "$first"
(umask 077 && copy_sources "$second" && build_in "$second")
unpack_tarball "$from_tarball"
build_in "$from_tarball"
builds=("$first" "$second" "$from_tarball")
folders=("$work" "$root")
if (($(id -u) == 0)); then
    # A folder the unprivileged user owns, in one it may enter, whatever the checkout's folders
    # let others do.
    outside=$(mktemp -d /tmp/rozunda-reproducible-nobody-XXXXXX)
    guard_on_exit rm -rf "$outside"
    chmod 755 "$outside"
    third=$outside/built-by-nobody
    copy_sources "$third"
    build_in "$third" nobody:nogroup setpriv --reuid=nobody --regid=nogroup --clear-groups
    builds+=("$third")
    folders+=("$outside")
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
    names_folder=no
    for folder in "${folders[@]}"; do
        ! grep -qaF -e "$folder" "$one" || names_folder=yes
    done
    if [[ $same == no ]]; then
        failures=$((failures + 1))
    elif [[ $names_folder == yes ]]; then
        echo "NAMES ITS FOLDER: $name"
        failures=$((failures + 1))
    else
        echo "same: $name"
    fi
done
((failures == 0)) || exit 1
echo "every build gave the same bytes, from clones and from the source tarball"
