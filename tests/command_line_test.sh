#!/usr/bin/env bash
# The game's command line, as a newcomer types it: --help and --version answer on standard output
# with status 0 and start no game; any other argument is refused with status 64, one line on
# standard error naming it and a usage line, and no game. Under Wine (WINE given) the Windows
# game answers the same, its redirected output in code page 932 with CR LF.
# Usage: command_line_test.sh GAME VERSION [WINE]
set -euo pipefail
game=$1 version=$2 wine=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-command-line-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Runs the game with the arguments given and no input; sets status, out and err, as UTF-8 with LF.
run() {
    status=0
    if [[ -n $wine ]]; then
        "$wine" "$game" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
        iconv -f CP932 -t UTF-8 "$work/out" | tr -d '\r' >"$work/out.utf8"
        mv "$work/out.utf8" "$work/out"
        tr -d '\r' <"$work/err" >"$work/err.lf"
        mv "$work/err.lf" "$work/err"
    else
        "$game" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
    fi
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

# The help as a player reads it, every line.
cat >"$work/help" <<'HELP'
Usage: rozunda [--help | --version]

ロズンダの成人式の物語と、魔物ボムとのターン制の戦い。
A short Japanese story of ten screens, then a turn-based battle against the monster ボム.

Press Enter to go on through the story. In the battle, type the number of an action and
press Enter: 1 attack, 2 defend, 3 magic, 4 flee. Ctrl+C ends the game.

  --help     show this help and exit
  --version  show the version and exit

Exit status: 0 the battle ended, won or lost; 1 the input ended, or could not be read;
2 the output could not be written; 64 the command line was not understood.

The manual: man 6 rozunda (on Windows, README.txt beside rozunda.exe).
HELP
run --help
((status == 0)) || fail "--help ends with status $status"
cmp -s "$work/out" "$work/help" || fail "--help says:"$'\n'"$(diff "$work/help" "$work/out")"
[[ -z $err ]] || fail "--help writes on standard error: $err"

printf 'rozunda %s\n' "$version" >"$work/version"
for arguments in "--version" "--version --help" "--version --bogus"; do
    # shellcheck disable=SC2086 # the arguments are words
    run $arguments
    ((status == 0)) || fail "$arguments ends with status $status"
    cmp -s "$work/out" "$work/version" || fail "$arguments says \"$out\""
done

for argument in --bogus -h -x --help=all --versio foo ""; do
    run "$argument"
    ((status == 64)) || fail "\"$argument\" ends with status $status, not 64"
    [[ -z $out ]] || fail "\"$argument\" writes on standard output:"$'\n'"$out"
    expected="rozunda: unknown option: $argument"
    [[ $argument == -* ]] || expected="rozunda: unexpected argument: $argument"
    [[ $err == "$expected"$'\n'"Usage: rozunda [--help | --version]" ]] ||
        fail "\"$argument\" says on standard error:"$'\n'"$err"
done

# Help that cannot be written ends with the game's status for that, and says why.
if [[ -z $wine && -w /dev/full ]]; then
    status=0
    "$game" --help >/dev/full 2>"$work/err" || status=$?
    ((status == 2)) || fail "--help to a full device ends with status $status, not 2"
    grep -q "the output could not be written" "$work/err" ||
        fail "--help to a full device says: $(cat "$work/err")"
fi

((failures == 0)) || exit 1
echo "--help and --version answer, and every other argument is refused with status 64"
