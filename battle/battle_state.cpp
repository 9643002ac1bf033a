// Setting up and opening the battle, and the status block and pause its screens share.
#include "battle/battle_state.h"

#include "console/line_input.h"
#include "console/screen_output.h"

namespace {

constexpr std::int32_t startingValue = 100;

constexpr std::string_view openingHpLine = "ロズンダのHPは%d/%d\n";
constexpr std::string_view openingMpLine = "ロズンダのMPは%d/%d\n";
constexpr std::string_view playerHpLine = "ロズンダのHP:%d/%d\n";
constexpr std::string_view playerMpLine = "ロズンダのMP:%d/%d\n";
constexpr std::string_view monsterHpLine = "ボムのHP:%d/%d\n";
constexpr std::string_view pausePrompt = "[Enter]でを押してください\n";

}  // namespace

// Leaves maxHp and maxMp untouched; openBattle copies them from these values, so this must run
// first.
void setUpBattleState(BattleState& state) {
    state.playerHp = startingValue;
    state.playerMp = startingValue;
    state.monsterHp = startingValue;
}

void openBattle(Console& console, BattleState& state) {
    state.maxHp = state.playerHp;
    showText(console, openingHpLine, {state.playerHp, state.maxHp});
    state.maxMp = state.playerMp;
    showText(console, openingMpLine, {state.playerMp, state.maxMp});
    // The wait writes out the buffered lines before it blocks; clearing ahead of it would wipe
    // them unread.
    waitForEnter(console);
    clearScreen(console);
}

void showStatus(Console& console, const BattleState& state) {
    showText(console, playerHpLine, {state.playerHp, state.maxHp});
    showText(console, playerMpLine, {state.playerMp, state.maxMp});
    // The monster's line can borrow maxHp because both sides start at 100: after a 49-point blow
    // it reads 51/100.
    showText(console, monsterHpLine, {state.monsterHp, state.maxHp});
}

void battlePause(Console& console) {
    // The prompt joins whatever the caller has already buffered, so status and prompt appear as
    // one screen.
    showText(console, pausePrompt);
    waitForEnter(console);
    clearScreen(console);
}
