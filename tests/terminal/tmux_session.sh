#!/usr/bin/env bash
# A tmux session on a server of its own, for tests that play the game in a real terminal emulator.
# Sourced by the tests: tmux_start, then tmux_type and tmux_keys to type, tmux_wait_for to wait for
# a text on the screen, tmux_screen and tmux_history to read it. The server stops when the test
# exits, however it exits.

tmux_socket="rozunda-test-$$"

# A UTF-8 locale, or tmux shows the Japanese texts as underscores.
export LC_ALL=C.UTF-8

tmux_run() { tmux -u -L "$tmux_socket" -f /dev/null "$@"; }

tmux_stop() { tmux_run kill-server 2>/dev/null || true; }

# Starts the session on a plain shell in a window wide enough for the longest text.
tmux_start() {
    trap tmux_stop EXIT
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

# Waits until the window shows the text, for at most the given seconds (10 by default).
tmux_wait_for() {
    local text=$1 seconds=${2:-10} deadline
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        tmux_screen | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    echo "not shown within ${seconds} s: $text" >&2
    echo "--- the window shows:" >&2
    tmux_screen >&2
    return 1
}

# Fails the test with a message.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
