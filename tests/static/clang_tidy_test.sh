#!/usr/bin/env bash
# Runs clang-tidy, with the project's .clang-tidy, over every C++ source of the game (console/,
# battle/, prologue/) that the build compiles, as its compile commands give them, one file a job
# on every core: any finding fails the test. Then the same on a file with an integer division
# used as a fraction (fixtures/integer_division.cpp), which must be refused.
# Usage: clang_tidy_test.sh SOURCE_DIR BUILD_DIR CLANG_TIDY
set -euo pipefail
source_dir=$(realpath "$1") build_dir=$2 clang_tidy=$3
commands=$build_dir/compile_commands.json
[[ -f $commands ]] || { echo "no $commands: the build exports none"; exit 1; }
mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$commands" |
    grep -E "^$source_dir/(console|battle|prologue)/" | sort -u)
((${#sources[@]} > 0)) || { echo "the compile commands name no source of the game's"; exit 1; }
log=$(mktemp "${TMPDIR:-/tmp}/rozunda-clang-tidy-XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" "$clang_tidy" -p "$build_dir" --quiet >"$log" 2>&1 || status=$?
if ((status != 0)); then
    grep -v ' warnings\? generated\.$' "$log"
    echo "clang-tidy finds the above"
    exit 1
fi
echo "clang-tidy finds nothing in ${#sources[@]} sources"

found=$("$clang_tidy" "$source_dir/tests/static/fixtures/integer_division.cpp" -- -std=c++20 \
    2>&1 || true)
[[ $found == *bugprone-integer-division* ]] ||
    { echo "clang-tidy misses the integer division used as a fraction:"; echo "$found"; exit 1; }
echo "and refuses an integer division used as a fraction"
