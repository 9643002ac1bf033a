#!/usr/bin/env bash
# The desktop entry's command in a terminal, as the application menu runs it: after a battle has
# ended the terminal stays until Enter, so the end text can be read; after the input has ended
# (Ctrl+D) it closes at once. Usage: desktop_entry_test.sh rozunda.desktop GAME_FOLDER EXPECTED_TEXTS
set -euo pipefail
entry=$1
game_folder=$2
expected_texts=$3
source "$(dirname "$0")/tmux_session.sh"

# The entry's command is written in the desktop entry's quoting, which for this command is the
# shell's own: the shell in the window runs it as it stands.
command=$(sed -n 's/^Exec=//p' "$entry")
[[ -n $command ]] || fail "no Exec line in $entry"

tmux_start
tmux_type "export PATH='$game_folder':\$PATH"

echo "a battle to its end: the terminal stays until Enter"
tmux_type "$command; echo 'the terminal closes'"
tmux_wait_for "$(expected_line storyText0)"
tmux_wait_reading rozunda
tmux_go_to_the_menu
tmux_attack_to_the_end
# The game has ended; the entry's shell is left, waiting for a line.
tmux_wait_reading sh
tmux_screen | grep -qx "the terminal closes" && fail "the terminal closed before Enter"
tmux_shows_end_text || fail "the end text is gone"
tmux_keys Enter
tmux_wait_for_line "the terminal closes" 5

echo "input ended: the terminal closes at once"
tmux_type "clear; $command; echo 'the terminal closes'"
tmux_wait_for "$(expected_line storyText0)"
tmux_wait_reading rozunda
tmux_keys C-d
tmux_wait_for_line "the terminal closes" 5
echo "the entry's terminal stays after a battle and closes after the end of input"
