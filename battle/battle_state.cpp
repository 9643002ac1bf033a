// Setting up and opening the battle, and the status block and pause its screens share.
#include "battle/battle_state.h"

namespace {

constexpr std::int32_t startingValue = 100;

constexpr std::string_view openingHp = "ロズンダのHPは%d/%d\n";
constexpr std::string_view openingMp = "ロズンダのMPは%d/%d\n";
constexpr std::string_view statusPlayerHp = "ロズンダのHP:%d/%d\n";
constexpr std::string_view statusPlayerMp = "ロズンダのMP:%d/%d\n";
constexpr std::string_view statusMonsterHp = "ボムのHP:%d/%d\n";
constexpr std::string_view pausePrompt = "[Enter]でを押してください\n";

}  // namespace

void setUpBattleState(BattleState& state) {
    state.playerHp = startingValue;
    state.playerMp = startingValue;
    state.monsterHp = startingValue;
}

void openBattle(Console& console, BattleState& state) {
    state.maxHp = state.playerHp;
    showText(console, openingHp, {state.playerHp, state.maxHp});
    state.maxMp = state.playerMp;
    showText(console, openingMp, {state.playerMp, state.maxMp});
    waitForEnter(console);
    clearScreen(console);
}

void showStatus(Console& console, const BattleState& state) {
    showText(console, statusPlayerHp, {state.playerHp, state.maxHp});
    showText(console, statusPlayerMp, {state.playerMp, state.maxMp});
    showText(console, statusMonsterHp, {state.monsterHp, state.maxHp});
}

void battlePause(Console& console) {
    showText(console, pausePrompt);
    waitForEnter(console);
    clearScreen(console);
}
