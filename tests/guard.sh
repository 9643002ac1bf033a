#!/usr/bin/env bash
# Cleaning up after a test script however it ends. Sourced by the scripts that start something
# which outlives them on its own (a tmux server, Wine's server): guard_on_exit COMMAND... runs the
# command from the EXIT trap when the script exits, and from a watcher when the script is killed
# outright. CTest ends a test on its timeout with SIGKILL to the test's process tree, so no trap
# runs then; the watcher is no part of that tree (it is detached at once, in a session of its own)
# and runs the command as soon as the script is gone. The command must be safe to run twice.

guard_commands=()
guard_watchers=()

guard_on_exit() {
    local command watcher
    printf -v command '%q ' "$@"
    guard_commands+=("$command")
    # The watcher polls for this script's process; its output goes nowhere, so it holds none of
    # the pipes CTest reads the test's output from.
    watcher=$(setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 0.2; done; eval "$2"' \
        guard "$$" "$command" </dev/null >/dev/null 2>&1 & echo $!)
    guard_watchers+=("$watcher")
    trap guard_run EXIT
}

# Runs every command, then dismisses the watchers: they are still waiting, since this script is.
guard_run() {
    local command
    for command in "${guard_commands[@]}"; do eval "$command" >/dev/null 2>&1 || true; done
    kill "${guard_watchers[@]}" 2>/dev/null || true
}
