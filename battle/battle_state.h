// The battle's five numbers, its opening, and the two displays every battle screen repeats.
#pragma once

#include <cstdint>

#include "console/console.h"

// No value is clamped: HP and MP may fall below zero and are then shown as negative numbers.
struct BattleState {
    std::int32_t playerHp = 0;
    std::int32_t playerMp = 0;
    std::int32_t maxHp = 0;  // also the denominator of the monster's HP line
    std::int32_t maxMp = 0;
    std::int32_t monsterHp = 0;
};

// ロズンダ and ボム at 100 HP, ロズンダ at 100 MP.
void setUpBattleState(BattleState& state);

// Fixes the maxima from the starting values and shows them under the monster's appearance.
void openBattle(Console& console, BattleState& state);

// The three status lines: the heroine's HP and MP, then the monster's HP.
void showStatus(Console& console, const BattleState& state);

// The battle's pause: its prompt, a wait for Enter, then a clear.
void battlePause(Console& console);
