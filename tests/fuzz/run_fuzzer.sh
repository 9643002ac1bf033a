#!/usr/bin/env bash
# Fuzzes the whole game for a bounded time from the seed corpus and the corpus an earlier run kept
# in the work folder, one job on every core, then merges what it found into that corpus for the
# next run. On a finding it prints the input that caused it, byte by byte, and fails.
# How long: ROZUNDA_FUZZ_SECONDS seconds, 120 when unset, 3600 at most.
# Usage: [ROZUNDA_FUZZ_SECONDS=N] run_fuzzer.sh FUZZER SEED_CORPUS WORK_FOLDER
set -uo pipefail
if (($# != 3)) || [[ -z $3 ]]; then
    echo "usage: [ROZUNDA_FUZZ_SECONDS=N] run_fuzzer.sh FUZZER SEED_CORPUS WORK_FOLDER" >&2
    exit 2
fi
fuzzer=$1
seeds=$2
work=$3
seconds=${ROZUNDA_FUZZ_SECONDS:-120}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]] || ((seconds < 1 || seconds > 3600)); then
    echo "ROZUNDA_FUZZ_SECONDS must be a whole number of seconds from 1 to 3600, not '$seconds'" >&2
    exit 2
fi
jobs=$(nproc)

# Only what an earlier run made inside the work folder is removed, never the folder itself or
# anything else in it: a mistaken argument cannot erase a folder of someone's. The corpus stays.
rm -rf "$work/findings" "$work/log" "$work/merged" "$work/merge-log"
mkdir -p "$work/corpus" "$work/findings" || exit 2
count() { find "$1" -maxdepth 1 -type f | wc -l; }
kept=$(count "$work/corpus")
echo "starting from $(($(count "$seeds") + kept)) inputs: the seeds and $kept kept by earlier runs"

# 1 KiB of input reaches every ending many times over (a won battle takes 26 bytes, the longest
# loss under 50), while a longer input only plays more of the same screens.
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

# What this run found joins the kept corpus, merged to the inputs that each reach something the
# others do not, so the corpus grows in what it covers rather than in files.
if ((status == 0)); then
    mkdir -p "$work/merged" &&
        "$fuzzer" -merge=1 -max_len=1024 "$work/merged" "$work/corpus" >"$work/merge-log" 2>&1 &&
        rm -rf "$work/corpus" && mv "$work/merged" "$work/corpus" ||
        { echo "merging the corpus failed:"; cat "$work/merge-log"; exit 1; }
    echo "kept $(count "$work/corpus") inputs for the next run"
fi

if ((status != 0)); then
    for finding in "$work"/findings/*; do
        [[ -f $finding ]] || continue
        echo "The input that caused it ($finding), byte by byte:"
        od -A d -c "$finding" | head -n 200
    done
    exit "$status"
fi
