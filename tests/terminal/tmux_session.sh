#!/usr/bin/env bash
# A tmux session on a server of its own, for tests that play the game in a real terminal emulator.
# Sourced by the tests: tmux_start, then tmux_type and tmux_keys to type, tmux_wait_for to wait for
# a text on the screen, tmux_wait_reading and tmux_wait_raw_mode to wait until the game reads the
# keys, tmux_screen and tmux_history to read the screen. The server stops and its socket's folder
# goes when the test ends, however it ends, even killed outright (see guard.sh). The texts to look
# for come from the tests' expected texts: set expected_texts to the rozunda_expected_texts program
# and use expected_line.

# shellcheck source=../guard.sh
source "$(dirname "${BASH_SOURCE[0]}")/../guard.sh"

# A UTF-8 locale, or tmux shows the Japanese texts as underscores.
export LC_ALL=C.UTF-8

# The server's socket, in a folder of the test's own (set by tmux_start).
tmux_socket=""

# Every tmux command; the first starts the server, which must not hold the guard's pipe.
tmux_run() { tmux -u -S "$tmux_socket" -f /dev/null "$@" {guard_fd}>&-; }

# Starts the session on a plain shell in a window wide enough for the longest text.
tmux_start() {
    local folder
    folder=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-tmux-XXXXXX")
    # A socket's path holds at most 107 bytes (a Japanese letter takes three); a build folder too
    # deep for it uses /tmp.
    if (($(printf %s "$folder" | wc -c) > 90)); then
        rmdir "$folder"
        folder=$(mktemp -d /tmp/rozunda-tmux-XXXXXX)
    fi
    tmux_socket=$folder/socket
    guard_on_exit tmux -S "$tmux_socket" kill-server
    guard_on_exit rm -rf "$folder"
    tmux_run new-session -d -x 120 -y 40 -s test \
        "env -i PATH=$PATH LC_ALL=C.UTF-8 TERM=xterm-256color HOME=$HOME bash --norc --noprofile"
    tmux_run set-option -t test remain-on-exit on >/dev/null
    tmux_wait_reading bash
}

# The window's terminal device.
tmux_tty() { tmux_run display-message -p -t test '#{pane_tty}'; }

# Waits until a condition, a command, holds, for at most the given seconds (10 by default); on
# time-out says what was awaited and shows the window.
tmux_wait_until() {
    local what=$1 condition=$2 seconds=${3:-10} deadline
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        eval "$condition" && return 0
        sleep 0.05
    done
    echo "not within ${seconds} s: $what; the window shows:" >&2
    tmux_screen >&2
    return 1
}

# Whether the window's foreground process NAME is asleep, and not waiting for a child (the kernel's
# do_wait): the game, a shell at its prompt and a shell's read builtin sleep only to read the
# terminal, so the keys typed next go to it.
tmux_foreground_asleep() {
    local tty
    tty=$(tmux_tty)
    # shellcheck disable=SC2009 # pgrep cannot match a process's state and wait channel
    ps -t "${tty#/dev/}" -o stat=,comm=,wchan= | grep -E "^S[^ ]*\+[^ ]* +$1 " |
        grep -qvE ' do_wait$'
}

# Waits until the window's foreground process NAME reads the terminal.
tmux_wait_reading() {
    tmux_wait_until "$1 reading the terminal" "tmux_foreground_asleep '$1'" "${2:-10}"
}

# Waits until the terminal is in raw mode: Wine's console has taken it over and reads every key
# into the console's input. A key typed before that can be lost as Wine sets up the console.
tmux_wait_raw_mode() {
    tmux_wait_until "the terminal in raw mode" \
        'stty -F "$(tmux_tty)" -a | grep -qw -- -icanon' "${1:-10}"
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
    # shellcheck disable=SC2034 # both are read by the condition, which tmux_wait_until evaluates
    local options=$1 text=$2
    tmux_wait_until "\"$text\" shown" 'tmux_screen | grep -q "$options" -- "$text"' "${3:-10}"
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
        tmux_wait_until "the menu or an end text" \
            'tmux_shows_end_text || tmux_screen | grep -qF -- "$menu_prompt"' || return 1
        tmux_shows_end_text && return 0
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
expected_line() { "${expected_texts:?the test sets expected_texts}" "$1" | head -n 1; }

# Fails the test with a message.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
