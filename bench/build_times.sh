#!/usr/bin/env bash
# Times each build command of the guide from a fresh clone of the checkout's HEAD, each in a fresh
# build folder, with as many build jobs and tests at a time as the machine has cores, and prints
# the times as a table; with --figures FILE it writes them there too (docs/figures/build-times.md).
# The plain build is timed under Unix Makefiles, one job at a time and in parallel. Emscripten's
# cache of its own libraries is whatever the machine has made already (the first build of the
# page on a machine makes it, once).
# Usage: bench/build_times.sh [--figures FILE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command="bench/build_times.sh $*"
figures=""
if [[ ${1:-} == --figures ]]; then
    figures=$(realpath -m "$2")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone --quiet --no-local "$here/.." "$work/rozunda"
cd "$work/rozunda"
jobs=$(nproc)

# The commands, each with what it builds, as the guide gives them.
commands=(
    "cmake -S . -B build -G 'Unix Makefiles' && cmake --build build"
    "cmake -S . -B build -G 'Unix Makefiles' && cmake --build build --parallel"
    "cmake --preset default && cmake --build --preset default"
    "cmake --workflow --preset test"
    "cmake --workflow --preset sanitize"
    "cmake --workflow --preset libcxx"
    "cmake --workflow --preset fuzz"
    "cmake --workflow --preset web"
    "cmake --preset windows && cmake --build --preset windows"
    "cmake --workflow --preset release"
)
table="| command (with CTEST_PARALLEL_LEVEL=$jobs) | from a fresh clone |
|---|---|"
# A command that fails is timed all the same, and its row says so.
status=0
for build in "${commands[@]}"; do
    rm -rf build cmake-build-sanitize
    start=$(date +%s%N)
    failed=""
    if ! env -u CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL="$jobs" bash -c "$build" \
        > "$work/log" 2>&1; then
        failed=" (it failed)"
        status=1
        tail -n 20 "$work/log" >&2
    fi
    tenths=$((($(date +%s%N) - start) / 100000000))
    table+=$'\n'"| \`$build\` | $((tenths / 10)).$((tenths % 10)) s$failed |"
    echo "$build: $((tenths / 10)).$((tenths % 10)) s$failed" >&2
done
echo "$table"
if [[ -n $figures ]]; then
    bash "$here/figures_file.sh" "$figures" "How long the builds take" "$command" <<<"$table"
fi
exit "$status"
