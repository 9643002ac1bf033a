// The screen the game builds: its texts and its clears, kept until the next wait writes them out
// in one piece.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "console/console.h"

// Writes a text with each "%d" replaced, in order, by the next value in signed decimal.
void showText(Console& console, std::string_view text,
              std::initializer_list<std::int32_t> values = {});

// Blanks the screen and puts the cursor at the top-left.
void clearScreen(Console& console);

// Writes out what the screen being built holds.
void flushOutput(Console& console);
