#!/usr/bin/env bash
# The Windows game in Wine's console, run inside tmux as a player meets it: the screens as the
# console shows them, line input with echo, the clears, the end screen held on a console of its
# own, and Ctrl+C.
# Usage: console_test.sh ROZUNDA_EXE EXPECTED_TEXTS WINE, with WINEPREFIX set to the test's
# own prefix (wine_guarded.sh sets it and stops its Wine processes afterwards).
set -euo pipefail
[[ -n ${WINEPREFIX:-} ]] || { echo "WINEPREFIX must name the test's own Wine prefix" >&2; exit 2; }
exe=$1
expected_texts=$2
wine=$3
# shellcheck source=../terminal/tmux_session.sh
source "$(dirname "$0")/../terminal/tmux_session.sh"

# Starts the game from the shell in the window; the shell reports its exit status after it. Keys
# are typed only once Wine's console has the terminal in raw mode and so reads every key.
start_game() {
    tmux_run send-keys -t test "clear" Enter
    tmux_type "$1; echo \"exit status \$?\""
    # Wine's first start in a new prefix sets the prefix up, which can take many seconds.
    tmux_wait_for "$(expected_line storyText0)" 90
    tmux_wait_raw_mode 30
}

exit_status_shown() { tmux_screen | grep -qx "exit status $1"; }

tmux_start
tmux_type "cd '$(dirname "$exe")' && export WINEDEBUG=-all WINEPREFIX='$WINEPREFIX' \
TMPDIR='$TMPDIR' \
WINEDLLOVERRIDES=mscoree,mshtml="

echo "wine rozunda.exe: the screens, a line of Japanese, the battle, the end screen held"
start_game "$wine $(basename "$exe")"
screen=$(tmux_screen)
grep -qF "$(expected_line nextPrompt)" <<<"$screen" || fail "no prompt on the first screen: $screen"
tmux_keys Enter
tmux_wait_for "$(expected_line storyText1)"
tmux_screen | grep -qF "$(expected_line storyText0)" && fail "the first screen was not cleared"

tmux_type "ロズンダ、ボム"
tmux_wait_for "$(expected_line storyText2)"
screen=$(tmux_screen)
grep -qF "$(expected_line storyText1)" <<<"$screen" && fail "the second screen was not cleared"
# Had the line ended two waits, the next Enter would skip the fourth screen, and the walk through
# the story, which waits for each screen in turn, would not find it.
tmux_go_to_the_last_story_screen 3
tmux_keys Enter
tmux_wait_for "$(expected_line openingLines)"
screen=$(tmux_screen)
for name in storyText9 monsterAppears; do
    grep -qF "$(expected_line $name)" <<<"$screen" ||
        fail "the opening is not under the last story screen: $screen"
done
tmux_keys Enter
tmux_wait_for "$(expected_line menuPrompt)"
screen=$(tmux_screen)
grep -qF "$(expected_line storyText9)" <<<"$screen" && fail "the menu is not alone: $screen"
grep -qF "$(expected_line menuLine)" <<<"$screen" || fail "no menu line: $screen"

tmux_type 1
tmux_wait_for_line "$(expected_line attackTrace)"
screen=$(tmux_screen)
while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$screen" || fail "the attack's first screen lacks \"$line\": $screen"
done < <("$expected_texts" firstAttackScreen)
grep -qF "$(expected_line menuPrompt)" <<<"$screen" && fail "the menu was not cleared: $screen"
tmux_keys Enter
tmux_wait_for "$(expected_line attackAction)"
tmux_keys Enter
tmux_wait_for_line "$(expected_line monsterAttack)"
tmux_keys Enter
tmux_attack_to_the_end || tmux_shows_end_text || fail "the battle did not end"
# A key is echoed by the console only while the game reads a line: the end screen is held.
tmux_run send-keys -t test -l x
tmux_wait_for_line x || fail "the end screen was not held on a console of the game's own"
exit_status_shown '[0-9]*' && fail "the game ended before Enter"
tmux_shows_end_text || fail "the end text is gone"
tmux_keys Enter
tmux_wait_for_line "exit status 0"

echo "wine cmd /c rozunda.exe: a shared console ends right after the end text"
start_game "$wine cmd /c $(basename "$exe")"
tmux_go_to_the_menu
tmux_attack_to_the_end
tmux_wait_for_line "exit status 0" 5

echo "Ctrl+C ends the game"
start_game "$wine $(basename "$exe")"
tmux_keys C-c
tmux_wait_for "exit status" 15
echo "the console shows every screen as it should"
