// The battle played from its opening to its end.
#pragma once

#include "battle/battle_state.h"
#include "console/console.h"

// Opens the battle and plays turns until a command reports the battle over, or input ends.
void runBattle(Console& console, BattleState& state);
