#!/usr/bin/env bash
# shellcheck disable=SC2002 # the game reads a pipe, as a piped script gives it, not the file
# Runs the built game on a long piped script (the prologue, 10,000 flee selections each with its
# pause, then end of input: 20,011 waits) and prints what it costs: wall time, write system calls
# per wait, child processes started, peak memory, and the time of the floor program (floor.c) on
# the same script through the same pipes, as the median of paired runs.
# Needs a C compiler, strace (Debian strace), GNU time (Debian time), and the tests' expected texts
# program, which gives the number of Enters from the first screen to the menu. With --figures
# FILE it writes the figures there too (docs/figures/pipes.md).
# Usage: bench/pipe_benchmark.sh [--figures FILE] [GAME] [PAIRS] [EXPECTED_TEXTS]
#   (defaults: build/default/rozunda, 11, build/test/rozunda_expected_texts)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command="bench/pipe_benchmark.sh $*"
figures=""
if [[ ${1:-} == --figures ]]; then
    figures=$2
    shift 2
fi
game=$(realpath "${1:-build/default/rozunda}")
pairs=${2:-11}
expected_texts=${3:-build/test/rozunda_expected_texts}
enters_to_menu=$("$expected_texts" entersToMenu)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

flights=10000
waits=$((enters_to_menu + 2 * flights))
{
    printf '\n%.0s' $(seq "$enters_to_menu")
    for ((turn = 0; turn < flights; ++turn)); do printf '4\n\n'; done
} > "$work/script"
cc -O2 -o "$work/floor" "$here/floor.c"

# Wall time in microseconds of one run, input and output both through pipes.
run_time() {
    local start end
    start=$(date +%s%N)
    cat "$work/script" | "$1" | cat > /dev/null || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

game_times=()
floor_times=()
ratios=()
for ((pair = 0; pair < pairs; ++pair)); do
    game_time=$(run_time "$game")
    floor_time=$(run_time "$work/floor")
    game_times+=("$game_time")
    floor_times+=("$floor_time")
    ratios+=("$(awk -v g="$game_time" -v f="$floor_time" 'BEGIN { printf "%.3f", g / f }')")
done
game_median=$(printf '%s\n' "${game_times[@]}" | median)
floor_median=$(printf '%s\n' "${floor_times[@]}" | median)
ratio_median=$(printf '%s\n' "${ratios[@]}" | median)

cat "$work/script" | strace -f -c -e trace=write -o "$work/writes" "$game" | cat > /dev/null || true
writes=$(awk '$NF == "write" { print $4 }' "$work/writes")
cat "$work/script" | strace -f -e trace=fork,vfork,clone,clone3 -o "$work/processes" "$game" |
    cat > /dev/null || true
children=$(grep -c -E '(fork|clone)' "$work/processes" || true)
# GNU time (Debian time) reports the game's own peak resident set.
peak_kib=$(cat "$work/script" | /usr/bin/time -f %M "$game" 2>&1 > /dev/null | tail -n 1 || true)

milliseconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
per_wait=$(awk -v w="$writes" -v n="$waits" 'BEGIN { printf "%.4f", w / n }')
table="| figure | measured |
|---|---|
| wall time (median of $pairs runs) | $(milliseconds "$game_median") ms |
| the floor program (median of $pairs runs) | $(milliseconds "$floor_median") ms |
| game / floor (median of $pairs paired runs) | $ratio_median |
| write system calls per wait | $per_wait ($writes writes for $waits waits) |
| child processes started | $children |
| peak memory | $peak_kib KiB |"
echo "script: $flights flee selections with their pauses, $waits waits"
echo "$table"
if [[ -n $figures ]]; then
    bash "$here/figures_file.sh" "$figures" "The game through pipes" "$command" <<<"$table"
fi
