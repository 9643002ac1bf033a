// The time-seeded generator behind the game's rolls.
#pragma once

#include <random>

#include "console/console.h"

// Seeds the generator once with the calendar time in seconds, reduced to its 32-bit seed.
void seedRolls(std::mt19937& generator);

// A roll source that takes its values from the generator.
RollSource generatorRollSource(std::mt19937& generator);
