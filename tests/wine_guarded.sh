#!/usr/bin/env bash
# Runs a command whose programs run under Wine, in a Wine prefix of the build's own (made on first
# use, never the user's ~/.wine), and stops every Wine process of that prefix when the command
# ends, or when the test is killed. Usage: wine_guarded.sh WINESERVER WINE_PREFIX COMMAND...
set -euo pipefail
wineserver=$1
export WINEPREFIX=$2
shift 2
# Wine keeps its server's socket in a folder under TMPDIR: inside the prefix, nothing lands in /tmp.
export TMPDIR=$WINEPREFIX/tmp
mkdir -p "$TMPDIR"
source "$(dirname "$0")/guard.sh"
guard_on_exit env WINEPREFIX="$WINEPREFIX" "$wineserver" -k
# The wineserver the command starts outlives it, so it must not hold the guard's pipe.
"$@" {guard_fd}>&-
