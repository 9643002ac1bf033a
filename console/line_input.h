// The game's reads: the wait for Enter and the menu's number, each from whole lines of input.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console.h"

// Discards the rest of the line already started, then waits for a line and consumes its first
// character; the rest of that line stays pending.
void waitForEnter(Console& console);

// Reads a decimal integer with an optional sign after any white space, as the menu does. Gives no
// number when no digit follows, or when the number does not fit in 32 bits; the character that
// stopped the read stays pending.
std::optional<std::int32_t> readNumber(Console& console);
