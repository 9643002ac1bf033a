#!/usr/bin/env bash
# What the package tests share: building a package with CPack into a folder, and comparing the
# files it holds with the table of those it should hold. Sourced by archive_contents_test.sh and
# deb_package_test.sh.

# cpack_into FOLDER CPACK CPACK_CONFIG [CPACK_OPTION...]: builds the packages into FOLDER; when
# CPack fails, prints its log and fails the test.
cpack_into() {
    local folder=$1 cpack=$2 config=$3
    shift 3
    "$cpack" --config "$config" "$@" -B "$folder" > "$folder/cpack.log" 2>&1 ||
        { cat "$folder/cpack.log"; exit 1; }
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
