#!/usr/bin/env bash
# Runs a command whose programs run under Wine, in a Wine prefix of the build's own (made on first
# use, never the user's ~/.wine), and stops every Wine process of that prefix when the command
# ends, or when the test is killed. Usage: wine_guarded.sh WINE WINESERVER WINE_PREFIX COMMAND...
set -euo pipefail
wine=$1
wineserver=$2
export WINEPREFIX=$3
shift 3
# Wine keeps its server's socket in a folder under TMPDIR and names that folder in the prefix, so
# every Wine process of one prefix must see the same TMPDIR: this one, inside the prefix, so that
# nothing lands in /tmp. The Windows build's own tests are given the same folder.
export TMPDIR=$WINEPREFIX/tmp
mkdir -p "$TMPDIR"
# shellcheck source=../guard.sh
source "$(dirname "$0")/../guard.sh"
guard_on_exit env WINEPREFIX="$WINEPREFIX" "$wineserver" -k
# The server and the prefix's own services are up before the command starts, and stay until the
# guard stops them. Programs that start together on a fresh prefix would otherwise race to make
# the server's folder (one of them can look for it before it exists), and the services the first
# of them starts would hold that test's output open for as long as the server runs. Nothing
# started here may hold the guard's pipe.
"$wineserver" -p </dev/null {guard_fd}>&-
# Every Wine process of the command: no debugging output, no .NET or browser add-on to set up, and
# no menu builder, which would write menu entries into the real ~/.local.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
"$wine" wineboot </dev/null >/dev/null 2>&1 \
    {guard_fd}>&-
"$@" {guard_fd}>&-
