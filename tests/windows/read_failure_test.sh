#!/usr/bin/env bash
# The .exe under Wine with input it cannot read, a folder: it ends with status 1 and says why on
# standard error, in the words Windows gives the error; with an input at its end (/dev/null) it
# ends with status 1 in silence. Run in a Wine prefix of its own by wine_guarded.sh.
# Usage: read_failure_test.sh GAME_EXE WINE
set -euo pipefail
game=$1
wine=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-read-failure-XXXXXX")
trap 'rm -rf "$work"' EXIT

# plays INPUT: sets `status` and `said`, what the game wrote on standard error (CR LF as LF).
plays() {
    status=0
    "$wine" "$game" <"$1" >"$work/output" 2>"$work/error" || status=$?
    said=$(tr -d '\r' <"$work/error")
}

plays "$work"
((status == 1)) ||
    { echo "with a folder as input the game ended with status $status, not 1"; exit 1; }
[[ $said =~ ^"rozunda: the input could not be read: ".+" (error "[0-9]+")"$ ]] ||
    { echo "with a folder as input the game said: $said"; exit 1; }
echo "a folder as input: status 1, and: $said"

plays /dev/null
((status == 1)) ||
    { echo "at the end of its input the game ended with status $status, not 1"; exit 1; }
[[ -z $said ]] || { echo "at the end of its input the game said: $said"; exit 1; }
echo "the end of input: status 1, in silence"
