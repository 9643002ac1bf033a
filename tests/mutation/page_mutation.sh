#!/usr/bin/env bash
# Mutation testing of the page's logic, the maintainer's own (not part of CI: its tool comes from
# the npm registry, outside the machines' packages). StrykerJS, pinned in package-lock.json beside
# this script, mutates the page's line queue and screen stream (stryker.config.json) and runs the
# page's logic tests (tests/page/) against each mutant, in a copy of the page and its tests in
# WORK. It prints every survivor and fails on any not listed in equivalent_page_mutants.txt, where
# each mutant judged equivalent says why no input can tell it apart.
# The run's report stays in WORK/page_mutation.json. With --figures FILE it writes each file's
# score and the run's time there (docs/figures/mutation-page.md).
# Usage: page_mutation.sh [--figures FILE] WORK [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command="bash tests/mutation/page_mutation.sh $*"
figures=""
if [[ ${1:-} == --figures ]]; then
    figures=$(realpath -m "$2")
    shift 2
fi
started=$SECONDS
project=$(cd "$here/../.." && pwd)
mkdir -p "$1"
work=$(cd "$1" && pwd)
copy=$(mktemp -d "$work/rozunda-page-mutants-XXXXXX")
trap 'rm -rf "$copy"' EXIT
jobs=${2:-$(nproc)}

mkdir -p "$copy/web" "$copy/tests"
cp "$project"/web/*.js "$project/web/package.json" "$copy/web/"
cp -r "$project/tests/page" "$copy/tests/page"
cp "$here/package.json" "$here/package-lock.json" "$here/stryker.config.json" "$copy/"
(cd "$copy" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
(cd "$copy" && npx --no-install stryker run --concurrency "$jobs")
# The report stays in WORK, for another look at the survivors without a run.
cp "$copy/reports/mutation.json" "$work/page_mutation.json"
status=0
node "$here/page_survivors.mjs" "$work/page_mutation.json" "$here/equivalent_page_mutants.txt" \
    "$work/page_mutation_table.md" || status=$?
if [[ -n $figures ]]; then
    minutes=$(awk -v s=$((SECONDS - started)) 'BEGIN { printf "%.1f", s / 60 }')
    {
        cat "$work/page_mutation_table.md"
        printf '\nThe run took %s min with %s workers.\n' "$minutes" "$jobs"
    } |
        bash "$project/bench/figures_file.sh" "$figures" "Mutation testing of the page's logic" \
            "$command"
fi
exit "$status"
