#!/usr/bin/env bash
# Cleaning up after a test script however it ends. Sourced by the scripts that start something
# which outlives them on its own (a tmux server, Wine's server): guard_on_exit COMMAND... runs the
# command from the EXIT trap when the script exits, and from a watcher when the script is killed
# outright. CTest ends a test on its timeout with SIGKILL to the test's process tree, so no trap
# runs then; the watcher is no part of that tree (a session of its own) and runs the commands as
# soon as the script is gone. The commands must be safe to run twice.
#
# The watcher knows the script is gone when the pipe it reads ends: only the script holds its
# writing end (guard_fd), and the kernel closes it however the script dies, so no reused process
# id can fool it. A program the script starts that outlives it (the tmux server, wineserver) must
# not hold that end, or the watcher would wait for that program instead: start such programs
# with `{guard_fd}>&-`.

guard_commands=()
guard_fd=""

# The watcher: takes one command a line from the pipe until the script says "dismissed" (it has
# cleaned up itself) or the pipe ends (the script is gone), and then runs them.
guard_watch() {
    local line commands=()
    while IFS= read -r line; do
        [[ $line == dismissed ]] && return 0
        commands+=("$line")
    done
    for line in "${commands[@]}"; do eval "$line" >/dev/null 2>&1 || true; done
}

guard_on_exit() {
    local command
    printf -v command '%q ' "$@"
    guard_commands+=("$command")
    if [[ -z $guard_fd ]]; then
        # Its output goes nowhere, so it holds none of the pipes CTest reads the test's output from.
        exec {guard_fd}> >(exec setsid bash -c "$(declare -f guard_watch); guard_watch" \
            >/dev/null 2>&1)
        trap guard_run EXIT
    fi
    printf '%s\n' "$command" >&"$guard_fd"
}

# Runs every command, then dismisses the watcher.
guard_run() {
    local command
    for command in "${guard_commands[@]}"; do eval "$command" >/dev/null 2>&1 || true; done
    if [[ -n $guard_fd ]]; then
        { printf 'dismissed\n' >&"$guard_fd"; } 2>/dev/null || true
        exec {guard_fd}>&-
    fi
}
