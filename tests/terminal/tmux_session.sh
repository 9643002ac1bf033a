#!/usr/bin/env bash
# A tmux session on a server of its own, for tests that play the game in a real terminal emulator.
# Sourced by the tests: tmux_start, then tmux_type and tmux_keys to type, tmux_wait_for to wait for
# a text on the screen, tmux_screen and tmux_history to read it. The server stops when the test
# ends, however it ends, even killed outright (see guard.sh). The texts to look for come from the
# tests' expected texts: set expected_texts to the rozunda_expected_texts program and use
# expected_line.

tmux_socket="rozunda-test-$$"
source "$(dirname "${BASH_SOURCE[0]}")/../guard.sh"

# A UTF-8 locale, or tmux shows the Japanese texts as underscores.
export LC_ALL=C.UTF-8

tmux_run() { tmux -u -L "$tmux_socket" -f /dev/null "$@"; }

# Starts the session on a plain shell in a window wide enough for the longest text.
tmux_start() {
    guard_on_exit tmux -L "$tmux_socket" kill-server
    tmux_run new-session -d -x 120 -y 40 -s test "env -i PATH=$PATH LC_ALL=C.UTF-8 TERM=xterm-256color HOME=$HOME bash --norc --noprofile"
    tmux_run set-option -t test remain-on-exit on >/dev/null
}

# Types a line and Enter.
tmux_type() { tmux_run send-keys -t test -l -- "$1" && tmux_run send-keys -t test Enter; }

# Sends tmux key names (Enter, C-c, ...).
tmux_keys() { tmux_run send-keys -t test "$@"; }

# What the window shows now, and its whole history above it.
tmux_screen() { tmux_run capture-pane -t test -p; }
tmux_history() { tmux_run capture-pane -t test -p -S -; }

# Waits until grep, with the given options, finds the text in what the window shows, for at most
# the given seconds (10 by default).
tmux_wait_with_grep() {
    local options=$1 text=$2 seconds=${3:-10} deadline
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        tmux_screen | grep -q "$options" -- "$text" && return 0
        sleep 0.1
    done
    echo "not shown within ${seconds} s: \"$text\"; the window shows:" >&2
    tmux_screen >&2
    return 1
}

# Waits until the window shows the text somewhere, or a line that is exactly the text.
tmux_wait_for() { tmux_wait_with_grep -F "$@"; }
tmux_wait_for_line() { tmux_wait_with_grep -xF "$@"; }

# Whether the window shows one of the battle's end texts, as a line of its own.
tmux_shows_end_text() {
    tmux_screen | grep -qxF -e "$(expected_line winText)" -e "$(expected_line attackLossText)"
}

# From the battle's first menu, attacks turn after turn until an end text shows. Each key is
# typed once the screen it answers is shown, so no key is left over for whatever runs next.
tmux_attack_to_the_end() {
    local menu_prompt trace action strike_back turn
    menu_prompt=$(expected_line menuPrompt)
    trace=$(expected_line attackTrace)
    action=$(expected_line attackAction)
    strike_back=$(expected_line monsterAttack)
    for ((turn = 0; turn < 100; ++turn)); do
        tmux_wait_for "$menu_prompt" || return 1
        tmux_type 1
        tmux_wait_for_line "$trace" && tmux_keys Enter &&
            tmux_wait_for "$action" && tmux_keys Enter &&
            tmux_wait_for_line "$strike_back" && tmux_keys Enter || return 1
        # Then either the menu again or an end text.
        local deadline=$((SECONDS + 10))
        while ((SECONDS < deadline)); do
            tmux_shows_end_text && return 0
            tmux_screen | grep -qF -- "$menu_prompt" && break
            sleep 0.1
        done
    done
    echo "no end text after $turn turns" >&2
    return 1
}

# Presses Enter on each story screen from the one before screen FROM up to the last (screens count
# from 0), waiting each time for the next screen to show.
tmux_go_to_the_last_story_screen() {
    local index
    for ((index = $1; index < 10; ++index)); do
        tmux_keys Enter
        tmux_wait_for "$(expected_line "storyText$index")" || return 1
    done
}

# From the first story screen to the battle's first menu.
tmux_go_to_the_menu() {
    tmux_go_to_the_last_story_screen 1 || return 1
    # The last story screen takes two Enters: one shows the battle's opening lines under it.
    tmux_keys Enter
    tmux_wait_for "$(expected_line openingLines)" || return 1
    tmux_keys Enter
    tmux_wait_for "$(expected_line menuPrompt)"
}

# The first line of one of the tests' expected texts, without its line break.
expected_line() { "$expected_texts" "$1" | head -n 1; }

# Fails the test with a message.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
