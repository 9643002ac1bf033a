#!/usr/bin/env bash
# NEWS.md keeps step with the version and the release date that CMakeLists.txt holds: it has the
# version's section, headed "## VERSION (DATE)", and above it at most the section of what is not
# yet released, so the newest release is never missing from it nor out of order.
# Usage: news_test.sh NEWS.md VERSION DATE
set -euo pipefail
news=$1 version=$2 date=$3
mapfile -t headings < <(grep -E '^## ' "$news")
wanted="## $version ($date)"
for index in "${!headings[@]}"; do
    if [[ ${headings[index]} == "$wanted" ]]; then
        if ((index == 0)) ||
            { ((index == 1)) && [[ ${headings[0]} == "## Not yet released" ]]; }; then
            echo "NEWS.md has the release $version of $date, the newest"
            exit 0
        fi
        echo "NEWS.md has the release $version, but under: ${headings[*]:0:index}"
        exit 1
    fi
done
echo "NEWS.md has no section \"$wanted\" for the version and release date of CMakeLists.txt"
exit 1
