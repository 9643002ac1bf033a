#!/usr/bin/env bash
# Fuzzes the whole game for a bounded time from the seed corpus. On a finding it prints the input
# that caused it, byte by byte, and fails.
# Usage: run_fuzzer.sh FUZZER SEED_CORPUS WORK_FOLDER SECONDS
set -uo pipefail
fuzzer=$1
seeds=$2
work=$3
seconds=$4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$seeds"
status=$?
if ((status != 0)); then
    for finding in "$work"/findings/*; do
        [[ -f $finding ]] || continue
        echo "The input that caused it ($finding), byte by byte:"
        od -A d -c "$finding" | head -n 200
    done
    exit "$status"
fi
