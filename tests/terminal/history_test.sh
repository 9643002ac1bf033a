#!/usr/bin/env bash
# Starting the game in a real terminal keeps what the terminal held before: each clear erases
# the screen only, and the lines above the game stay in the terminal's history.
# Usage: history_test.sh GAME EXPECTED_TEXTS
set -euo pipefail
game=$1
expected_texts=$2
# shellcheck source=tmux_session.sh
source "$(dirname "$0")/tmux_session.sh"

tmux_start
tmux_type 'for number in $(seq 1 200); do echo "numbered line $number"; done'
tmux_wait_for "numbered line 200"
# The game's path as the shell reads it, whatever folder it is in (spaces, Japanese letters).
tmux_type "$(printf '%q' "$game")"
tmux_wait_for "$(expected_line storyText0)"
tmux_wait_reading "$(basename "$game")"
for _ in 1 2 3; do tmux_keys Enter; done
tmux_wait_for "$(expected_line storyText3)"

screen=$(tmux_screen)
history=$(tmux_history)
grep -qF "numbered line" <<<"$screen" && fail "the screen was not erased: $screen"
grep -qF "$(expected_line storyText1)" <<<"$screen" &&
    fail "an earlier story screen is still on the screen: $screen"
for number in 1 100 200; do
    grep -qx "numbered line $number" <<<"$history" ||
        fail "line $number is gone from the terminal's history"
done
tmux_keys C-c
echo "the history holds the 200 lines; the screen shows the fourth story screen alone"
