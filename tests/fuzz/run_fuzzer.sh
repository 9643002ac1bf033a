#!/usr/bin/env bash
# Fuzzes the whole game for a bounded time from the seed corpus, one job on every core. On a
# finding it prints the input that caused it, byte by byte, and fails.
# Usage: run_fuzzer.sh FUZZER SEED_CORPUS WORK_FOLDER SECONDS
set -uo pipefail
fuzzer=$1
seeds=$2
work=$3
seconds=$4
jobs=$(nproc)

# 1 KiB of input reaches every ending many times over (a won battle takes 26 bytes, the longest
# loss under 50), while a longer input only plays more of the same screens.
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
"$fuzzer" -fork="$jobs" -max_total_time="$seconds" -max_len=1024 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$seeds" 2>&1 |
    tee "$work/log" | grep -v '^#[0-9]*: cov:'
status=${PIPESTATUS[0]}

# The figures of the run, from its last progress line: the games played and the time taken.
last=$(grep -E '^#[0-9]+: cov:' "$work/log" | tail -n 1)
if [[ $last =~ ^#([0-9]+):.*\ time:\ ([0-9]+)s ]]; then
    executions=${BASH_REMATCH[1]}
    elapsed=$((BASH_REMATCH[2] > 0 ? BASH_REMATCH[2] : 1))
    echo "$executions games in $elapsed s on $jobs cores: $((executions / elapsed)) a second in" \
        "all, $((executions / elapsed / jobs)) a second on each core"
fi

if ((status != 0)); then
    for finding in "$work"/findings/*; do
        [[ -f $finding ]] || continue
        echo "The input that caused it ($finding), byte by byte:"
        od -A d -c "$finding" | head -n 200
    done
    exit "$status"
fi
