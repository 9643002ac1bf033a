#!/usr/bin/env bash
# What the package tests share: building a package with CPack into a folder, comparing the files
# it holds with the table of those it should hold, and playing the game it holds. Sourced by
# archive_contents_test.sh, deb_package_test.sh, rpm_package_test.sh and the Windows installer's
# test.

# shellcheck source=../guard.sh
source "$(dirname "${BASH_SOURCE[0]}")/../guard.sh"

# package_for_test CPACK CPACK_CONFIG PATTERN [CPACK_OPTION...]: the start every package test
# shares: makes the test's work folder, `work`, removed however the test ends, even killed, and
# builds the package into it as cpack_package does. The packaging tools take no path with a space
# (rpmbuild) or a letter beyond ASCII (lintian, and CPack's archives in the C locale): where the
# temporary folder's path has one, the work folder is made in /tmp instead.
package_for_test() {
    local parent=${TMPDIR:-/tmp}
    [[ $parent =~ ^[A-Za-z0-9._/+-]+$ ]] || parent=/tmp
    work=$(mktemp -d "$parent/rozunda-package-XXXXXX")
    guard_on_exit rm -rf "$work"
    cpack_package "$work" "$@"
}

# cpack_package FOLDER CPACK CPACK_CONFIG PATTERN [CPACK_OPTION...]: builds the package into
# FOLDER and sets `package` to its path, the one file there whose name matches PATTERN; when CPack
# fails, prints its log, and when no such file is made, what was; either fails the test.
cpack_package() {
    local folder=$1 cpack=$2 config=$3 pattern=$4
    shift 4
    "$cpack" --config "$config" "$@" -B "$folder" > "$folder/cpack.log" 2>&1 ||
        { cat "$folder/cpack.log"; exit 1; }
    package=$(find "$folder" -maxdepth 1 -name "$pattern" -type f | head -n 1)
    [[ -n $package ]] || { echo "no $pattern was made:"; ls "$folder"; exit 1; }
    echo "made $(basename "$package")"
}

# expect_files PACKAGE LISTED EXPECTED: fails the test, showing both, unless the files listed (one
# a line) are exactly the expected ones, in any order.
expect_files() {
    local package=$1 listed expected
    listed=$(sort <<<"$2")
    expected=$(sort <<<"$3")
    if [[ $listed != "$expected" ]]; then
        echo "$package holds:"
        printf '%s\n' "$listed"
        echo "but should hold:"
        printf '%s\n' "$expected"
        exit 1
    fi
}

# expect_modes PACKAGE: fails the test unless, in the verbose listing of PACKAGE on standard input
# (each entry's mode first and its path last), every folder is drwxr-xr-x, the game (games/rozunda,
# bin/rozunda or rozunda.exe) -rwxr-xr-x and every other file -rw-r--r--, whoever built it and
# under any umask.
expect_modes() {
    awk -v package="$1" '{
        game = $NF ~ /(^|\/)(games|bin)\/rozunda$|rozunda\.exe$/
        wanted = $1 ~ /^d/ ? "drwxr-xr-x" : game ? "-rwxr-xr-x" : "-rw-r--r--"
        if ($1 != wanted) { print package ": " $NF " is " $1 ", not " wanted; wrong = 1 }
    } END { exit wrong }' || exit 1
}

# expect_game_plays GAME EXPECTED_TEXTS: fails the test unless the unpacked GAME plays a piped
# script: the prologue, the opening and one flight, then the end of input.
expect_game_plays() {
    local game=$1 expected_texts=$2 enters output status name
    enters=$("$expected_texts" entersToMenu)
    set +e
    output=$({ printf '\n%.0s' $(seq "$enters"); printf '4\n\n'; } | "$game")
    status=$?
    set -e
    ((status == 1)) || { echo "the unpacked game ended with status $status, not 1"; exit 1; }
    for name in storyText0 menuPrompt fleeRefused; do
        grep -qF "$("$expected_texts" "$name" | head -n 1)" <<<"$output" ||
            { echo "the unpacked game did not show its $name"; exit 1; }
    done
    echo "the unpacked game plays"
}
