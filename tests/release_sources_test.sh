#!/usr/bin/env bash
# What a release takes as its sources, on a small checkout of its own: the source tarball lists
# its files in the order of their paths, from a git checkout and from the same files without .git
# made in another order, to the same bytes; and the check that the sources are what was committed
# passes over build trees of any name, but names every other file that differs from the commit,
# beside a build tree too.
# Usage: release_sources_test.sh SOURCE_DIR CMAKE GIT
set -euo pipefail
source_dir=$1 cmake=$2 git=$3
# The checkout is the test's own: no setting of the user's or the system's (a signing key, hooks)
# applies to it.
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-release-sources-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A checkout of a few files in folders, each folder holding more than one, committed.
checkout=$work/checkout
files=(CMakeLists.txt README.md a/b/c.txt a/b/d.txt a/z.cpp a.b m/x.h m/y.h zz)
mkdir -p "$checkout"
for file in "${files[@]}"; do
    mkdir -p "$checkout/$(dirname "$file")"
    echo "$file" > "$checkout/$file"
done
chmod +x "$checkout/zz"
git_in() { "$git" -C "$checkout" -c user.name=test -c user.email=test@example.org "$@"; }
git_in init -q
git_in add -A
git_in commit -q -m sources

tarball() { bash "$source_dir/cmake/scripts/source_tarball.sh" "$1" 9.9.9 2026-12-21 "$2"; }
tarball "$checkout" "$work/from-git.tar.gz"
expected=$(printf 'rozunda-9.9.9/%s\n' "${files[@]}" | LC_ALL=C sort)
listed=$(tar -tzf "$work/from-git.tar.gz")
[[ $listed == "$expected" ]] || fail "the tarball from git lists:"$'\n'"$listed"

# The same files without .git, each folder's made newest name first and oldest last, so no file
# system lists them in the order of their names; and a build tree among them.
unpacked=$work/unpacked
mkdir -p "$unpacked"
for ((i = ${#files[@]} - 1; i >= 0; i--)); do
    mkdir -p "$unpacked/$(dirname "${files[i]}")"
    cp -p "$checkout/${files[i]}" "$unpacked/${files[i]}"
done
mkdir -p "$unpacked/out"
touch "$unpacked/out/CMakeCache.txt" "$unpacked/out/built"
tarball "$unpacked" "$work/from-files.tar.gz"
cmp -s "$work/from-git.tar.gz" "$work/from-files.tar.gz" ||
    fail "the tarball from the files without .git differs; it lists:"$'\n'"$(tar -tzf \
        "$work/from-files.tar.gz")"

# Runs the check on the checkout, with the build folder being configured (BINARY_DIR) where one
# is given; prints what it says.
binary_dir=""
check() {
    "$cmake" -DSOURCE_DIR="$checkout" -DGIT="$git" ${binary_dir:+"-DBINARY_DIR=$binary_dir"} \
        -P "$source_dir/cmake/scripts/committed_sources.cmake" 2>&1
}
# Expects the check to pass (with "passes") or to stop naming exactly the files given after it,
# and naming no file of a build tree.
expect() {
    local case=$1 outcome=$2 said
    shift 2
    if said=$(check); then
        [[ $outcome == passes ]] || fail "$case: the release goes on"
        return
    fi
    [[ $outcome == stops ]] || { fail "$case: the release stops:"$'\n'"$said"; return; }
    local file
    for file in "$@"; do
        [[ $said == *" $file"* ]] ||
            fail "$case: the release stops without naming $file:"$'\n'"$said"
    done
    [[ $said != *CMakeCache* && $said != *built* ]] ||
        fail "$case: the release names a build tree's file:"$'\n'"$said"
}

expect "as committed" passes
mkdir -p "$checkout/b" "$checkout/a/cmake-build-debug/sub"
touch "$checkout/b/CMakeCache.txt" "$checkout/b/built" \
    "$checkout/a/cmake-build-debug/CMakeCache.txt" "$checkout/a/cmake-build-debug/sub/built"
expect "build trees of any name, at the top and in a folder" passes
for name in "my build" "bü" "ロズンダ の build" 'a "quoted" \build'; do
    mkdir -p "$checkout/$name"
    touch "$checkout/$name/CMakeCache.txt" "$checkout/$name/built"
    expect "a build tree named $name" passes
    touch "$checkout/$name.txt"
    expect "a stray file named $name.txt" stops "$name.txt"
    rm -r "${checkout:?}/$name" "$checkout/$name.txt"
done
# A release folder configured for the first time holds no CMakeCache.txt yet.
mkdir -p "$checkout/relbuild/CMakeFiles"
touch "$checkout/relbuild/CMakeFiles/cmake.check_cache"
binary_dir=$checkout/relbuild
expect "the build folder being configured, before its first cache" passes
binary_dir=""
expect "a folder with no cache, when none is configured" stops relbuild/CMakeFiles/cmake.check_cache
rm -r "$checkout/relbuild"
mkdir -p "$checkout/scratch/debug"
touch "$checkout/scratch/debug/CMakeCache.txt" "$checkout/scratch/debug/built" \
    "$checkout/scratch/notes"
expect "a stray file beside a build tree in an untracked folder" stops scratch/notes
rm "$checkout/scratch/notes"
expect "an untracked folder that holds only a build tree" passes
touch "$checkout/b.txt" "$checkout/a/b/new.txt"
echo changed >> "$checkout/m/x.h"
rm "$checkout/m/y.h"
expect "stray, changed and deleted files" stops b.txt a/b/new.txt m/x.h m/y.h

((failures == 0)) || exit 1
echo "the source tarball is the same from git and from files in any order, and only build trees" \
    "are passed over"
