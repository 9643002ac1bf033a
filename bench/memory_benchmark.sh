#!/usr/bin/env bash
# Runs the benchmark of the game's screens in memory (game_benchmark.cpp: a whole game, one attack
# turn) and prints the medians of its repetitions: the time, the screens, the time a screen and
# the heap allocations. With --figures FILE it writes them there too (docs/figures/memory.md).
# Usage: bench/memory_benchmark.sh [--figures FILE] [BENCHMARK] [REPETITIONS]
#   (defaults: build/test/rozunda_benchmark, 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command="bench/memory_benchmark.sh $*"
figures=""
if [[ ${1:-} == --figures ]]; then
    figures=$2
    shift 2
fi
benchmark=${1:-build/test/rozunda_benchmark}
repetitions=${2:-5}

# The medians, as CSV: name, iterations, real time, CPU time, unit, then the counters.
csv=$("$benchmark" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null)
table="| benchmark (median of $repetitions) | time | screens | time a screen | heap allocations |
|---|---|---|---|---|
$(awk -F, '
    NR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; next }
    $1 ~ /_median"$/ {
        name = $1; gsub(/"|_median/, "", name)
        screens = $column["\"screens\""]
        printf "| `%s` | %.0f %s | %d | %.0f ns | %d |\n", name, $3, $5, screens,
            $3 / screens, $column["\"allocations\""]
    }' <<<"$csv")"
echo "$table"
if [[ -n $figures ]]; then
    bash "$here/figures_file.sh" "$figures" "The game's screens in memory" "$command" <<<"$table"
fi
