#!/usr/bin/env bash
# Runs the WebKit check (webkit_test.mjs) on an X display of its own, started with Xvfb, and ends
# the display, the driver and the browser with it however it ends, even when it is killed outright
# (guard.sh): the display and the check each run in a process group of their own, which the guard
# ends.
# Usage: webkit_guarded.sh XVFB NODE webkit_test.mjs ARGUMENT...
set -euo pipefail
xvfb=$1 node=$2
shift 2
# shellcheck source=../guard.sh
source "$(dirname "$0")/../guard.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-webkit-XXXXXX")
guard_on_exit rm -rf "$work"

# Xvfb picks a free display itself and says which once it is ready, through a pipe. It listens on
# Linux's abstract socket alone: a socket file in /tmp/.X11-unix would stay there when the guard
# kills it outright.
mkfifo "$work/display"
setsid "$xvfb" -displayfd 3 -nolisten tcp -nolisten unix -screen 0 1280x800x24 3>"$work/display" \
    2>"$work/xvfb.log" {guard_fd}>&- &
guard_on_exit kill -KILL -- "-$!"
display=""
read -r -t 60 display < "$work/display" || true
if [[ -z $display ]]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi

DISPLAY=":$display" setsid "$node" "$@" {guard_fd}>&- &
check=$!
guard_on_exit kill -KILL -- "-$check"
status=0
wait "$check" || status=$?
exit "$status"
