#!/usr/bin/env bash
# The format check looks at the project's own sources only: in a small tree of its own, a file
# laid out otherwise fails it where the project keeps its sources, and passes it in every build
# tree (Debian's obj-*, an IDE's cmake-build-debug, a nested out/build/x64-Debug), in CMake's
# CMakeFiles, in node_modules and in a dot folder.
# Usage: source_format_test.sh CMAKE CLANG_FORMAT source_format.cmake
set -euo pipefail
cmake=$1
clang_format=$2
script=$3

tree=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-format-XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/battle"
printf 'int main() { return 0; }\n' >"$tree/battle/main.cpp"
misformatted='int   f( ){return 0 ;}'

check() {
    "$cmake" -DCLANG_FORMAT="$clang_format" -DSOURCE_ROOT="$tree" -P "$script" >"$tree.log" 2>&1
}

# Where a misformatted file may stand, and whether the check must then fail.
cases=(
    "obj-x86_64-linux-gnu/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp pass"
    "cmake-build-debug/generated.cpp pass"
    "out/build/x64-Debug/deep/generated.h pass"
    "tests/browser/node_modules/package/native.c pass"
    ".cache/clangd/index.cpp pass"
    "battle/misformatted.cpp fail"
)
failures=0
for case in "${cases[@]}"; do
    read -r path expected <<<"$case"
    mkdir -p "$tree/$(dirname "$path")"
    printf '%s\n' "$misformatted" >"$tree/$path"
    # A build tree is known by its cache.
    top=${path%%/*}
    [[ $top == obj-* || $top == cmake-build-debug ]] && : >"$tree/$top/CMakeCache.txt"
    [[ $top == out ]] && : >"$tree/out/build/x64-Debug/CMakeCache.txt"
    if check; then outcome=pass; else outcome=fail; fi
    if [[ $outcome != "$expected" ]]; then
        echo "a misformatted $path: the check should $expected, and did $outcome"
        sed 's/^/    /' "$tree.log"
        failures=$((failures + 1))
    fi
    rm -f "$tree/$path"
done
rm -f "$tree.log"
((failures == 0)) || exit 1
echo "the format check looks at the project's own sources, and at no build tree"
