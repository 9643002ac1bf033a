#!/usr/bin/env bash
# Runs shellcheck over every shell script of the sources (cmake/scripts/source_files.sh lists them;
# a script is a .sh file, or a file whose first line runs bash or sh), with the project's
# .shellcheckrc: any finding fails the test. Then the same on a script with an unquoted argument and
# an unchecked cd (fixtures/unsafe_script.sh), which must be refused for both.
# Usage: shellcheck_test.sh SOURCE_DIR SHELLCHECK
set -euo pipefail
source_dir=$1 shellcheck=$2
cd "$source_dir"
fixtures=tests/static/fixtures/
scripts=()
while IFS= read -r -d '' file; do
    [[ $file == "$fixtures"* || ! -f $file ]] && continue
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh( |$)'; then
        scripts+=("$file")
    fi
done < <(bash cmake/scripts/source_files.sh .)
((${#scripts[@]} > 0)) || { echo "no shell script found in $source_dir"; exit 1; }
"$shellcheck" "${scripts[@]}" || { echo "shellcheck finds the above"; exit 1; }
echo "shellcheck finds nothing in ${#scripts[@]} scripts"

found=$("$shellcheck" "${fixtures}unsafe_script.sh" 2>&1 || true)
for code in SC2086 SC2164; do
    [[ $found == *"$code"* ]] || { echo "shellcheck misses $code in the unsafe script:"; \
        echo "$found"; exit 1; }
done
echo "and refuses the unsafe script's unquoted argument and unchecked cd"
