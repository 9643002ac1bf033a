#!/usr/bin/env bash
# The project's scripts keep to 100 columns, as its C++ does: every shell, CMake, JavaScript,
# TypeScript declaration, CSS and Python file of the sources, .ci/run included, counted in
# characters. The page's HTML and manifest, and data such as the fuzzer's corpus, are not scripts.
# Usage: script_columns_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
failures=0
while IFS= read -r -d '' file; do
    [[ $file =~ (\.(sh|cmake|js|mjs|ts|css|py)|(^|/)CMakeLists\.txt|^\.ci/run)$ ]] || continue
    if long=$(LC_ALL=C.UTF-8 grep -nE '^.{101,}' "$source_dir/$file"); then
        while IFS= read -r line; do
            echo "$file:${line%%:*}: longer than 100 columns"
            failures=$((failures + 1))
        done <<<"$long"
    fi
done < <(bash "$source_dir/cmake/scripts/source_files.sh" "$source_dir")
((failures == 0)) || exit 1
echo "every script keeps to 100 columns"
