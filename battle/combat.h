// The three fighting commands of the menu: each plays one whole turn and reports whether the
// battle is over.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "console/console.h"

// The end test after an attack or a spell: the monster's fall is tested first, so a turn in which
// both sides fall is won. Shows the end text and reports true when the battle is over.
bool checkBattleEnd(Console& console, const BattleState& state, std::string_view shownIfWon,
                    std::string_view shownIfLost);

bool attack(Console& console, BattleState& state, std::int32_t A);
bool defend(Console& console, BattleState& state, std::int32_t A);
bool magic(Console& console, BattleState& state, std::int32_t A);
