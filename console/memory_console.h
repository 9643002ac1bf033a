// A console held in memory: input from a fixed script of bytes, rolls from a fixed list. Lets a
// whole game be played and checked without a terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"

struct MemoryInput {
    std::string_view bytes;
    std::size_t position = 0;
    std::size_t chunkSize = 4096;  // the most one read hands over, as a pipe's buffer would
};

// Scripted raw roll values, taken in order; past the end every roll is 0. `used` counts every
// roll asked for, so a check can tell whether a turn rolled more than it should.
struct ScriptedRolls {
    std::span<const std::uint32_t> values;
    std::size_t used = 0;
};

// Feeds the console's input from `input` and its rolls from `rolls`; both must outlive its use.
void connectMemoryConsole(Console& console, MemoryInput& input, ScriptedRolls& rolls);
