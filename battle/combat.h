// The three fighting commands of the menu: each plays one whole turn and reports whether the
// battle is over.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "console/console.h"

bool attack(Console& console, BattleState& state, std::int32_t A);
bool defend(Console& console, BattleState& state, std::int32_t A);
bool magic(Console& console, BattleState& state, std::int32_t A);
