// The game's rolls, and the time-seeded generator behind them.
#pragma once

#include <random>

#include "console/console.h"

// The generator's next value reduced modulo n (n > 0): a number from 0 to n - 1.
int roll(Console& console, int n);

// Seeds the generator once with the calendar time in seconds, reduced to its 32-bit seed.
void seedRolls(std::mt19937& generator);

// A roll source that takes its values from the generator.
RollSource generatorRollSource(std::mt19937& generator);
