#!/usr/bin/env bash
# Type-checks the page's scripts with TypeScript's checker (tsc, from the browser checks' npm
# packages), as web/jsconfig.json says: a call to a name defined nowhere, or with the wrong
# arguments, fails the test. Then the same on a script that calls a name defined nowhere
# (fixtures/undefined_name.js), which must be refused.
# Usage: page_types_test.sh NODE NODE_MODULES SOURCE_DIR
set -euo pipefail
node=$1 modules=$2 source_dir=$3
tsc=(env NODE_PATH= "$node" "$modules/typescript/bin/tsc")
"${tsc[@]}" -p "$source_dir/web/jsconfig.json" || { echo "the type check finds the above"; exit 1; }
echo "the type check finds nothing in the page's scripts"

found=$("${tsc[@]}" --allowJs --checkJs --noEmit --target es2022 --module es2022 --lib es2022,dom \
    "$source_dir/tests/static/fixtures/undefined_name.js" 2>&1 || true)
[[ $found == *TS2304* ]] ||
    { echo "the type check misses the call to a name defined nowhere:"; echo "$found"; exit 1; }
echo "and refuses a call to a name defined nowhere"
