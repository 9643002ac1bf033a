#!/usr/bin/env bash
# The desktop entry's command in a terminal opened for it, as the application menu runs it: the
# command is the terminal's own process, the leader of its session. After a battle has ended the
# terminal stays until Enter, so the end text can be read; after the input has ended (Ctrl+D) it
# closes at once, as it does after --help. Started from a shell instead, the game ends straight
# after its end text.
# Usage: desktop_entry_test.sh rozunda.desktop GAME_FOLDER EXPECTED_TEXTS
set -euo pipefail
entry=$1
game_folder=$2
expected_texts=$3
# shellcheck source=tmux_session.sh
source "$(dirname "$0")/tmux_session.sh"

# The entry's command is a program name alone: the window runs it as its own process, found on
# PATH, as a terminal emulator does.
command=$(sed -n 's/^Exec=//p' "$entry")
[[ $command =~ ^[a-z]+$ ]] || fail "the Exec line of $entry is not a program alone: $command"

# Whether the window's process has ended. Fails the test unless it ended with the given status,
# where tmux has one: it may mark the window dead as its terminal closes, before it has the
# process's status.
pane_dead() { [[ $(tmux_run display-message -p -t test '#{pane_dead}') == 1 ]]; }
expect_status() {
    local status
    status=$(tmux_run display-message -p -t test '#{pane_dead_status}')
    [[ -z $status || $status == "$1" ]] || fail "the game ended with status $status, not $1"
}

# Opens the entry's terminal: a new window whose process is the entry's command, kept on the
# screen once it has ended so its end can be read.
open_entry() {
    tmux_run kill-window -t test:entry 2>/dev/null || true
    tmux_run new-window -t test -n entry \
        "exec env -i PATH='$game_folder':$PATH LC_ALL=C.UTF-8 TERM=xterm-256color $command"
    tmux_run set-option -w -t test:entry remain-on-exit on >/dev/null
    tmux_wait_for "$(expected_line storyText0)"
    tmux_wait_reading "$command"
}

tmux_start

echo "a battle to its end: the terminal stays until Enter"
open_entry
tmux_go_to_the_menu
tmux_attack_to_the_end
# The game has shown its end text and reads one more line before it goes.
tmux_wait_reading "$command"
pane_dead && fail "the terminal closed before Enter"
tmux_shows_end_text || fail "the end text is gone"
tmux_keys Enter
tmux_wait_until "the terminal's game ended" pane_dead 5
expect_status 0

echo "input ended: the terminal closes at once"
open_entry
tmux_keys C-d
tmux_wait_until "the terminal's game ended" pane_dead 5
expect_status 1

echo "the help: the terminal closes at once"
# Kept on the screen from its start: the help may end before a window's own option is set.
tmux_run set-option -g -w remain-on-exit on >/dev/null
tmux_run kill-window -t test:entry
tmux_run new-window -t test -n entry \
    "exec env -i PATH='$game_folder':$PATH LC_ALL=C.UTF-8 TERM=xterm-256color $command --help"
tmux_wait_until "the help's game ended" pane_dead 5
expect_status 0
# From the history too: the line tmux adds for the ended process scrolls the screen up.
tmux_run capture-pane -p -S - -t test:entry | grep -q "Usage: rozunda" ||
    fail "the help is not on the screen"

echo "started from a shell, the game ends straight after its end text"
tmux_run select-window -t test:0
tmux_type "export PATH='$game_folder':\$PATH; $command; echo 'back at the prompt'"
tmux_wait_for "$(expected_line storyText0)"
tmux_wait_reading "$command"
tmux_go_to_the_menu
tmux_attack_to_the_end
tmux_wait_for_line "back at the prompt" 5
echo "the entry's terminal stays after a battle and closes after the end of input"
