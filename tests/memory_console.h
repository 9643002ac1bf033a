// A console held in memory: input from a fixed script of bytes, rolls from a fixed list, output
// recorded. Lets a whole game be played and checked without a terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

// How the input's reads are cut, as the streams a game reads from cut them.
enum class ReadCut {
    wholeBuffers,  // as much as the read asks for, up to chunkSize: a pipe or a file
    bytes,         // one byte a read: a terminal in raw mode
    lines,         // one line a read, up to its line break: a terminal's line discipline
    splitLines,    // each line in two reads, cut in its middle: a pipe whose writer is slow
};

struct MemoryInput {
    std::string_view bytes;
    std::size_t position = 0;
    std::size_t chunkSize = 4096;  // the most one read hands over, as a pipe's buffer would
    ReadCut cut = ReadCut::wholeBuffers;
    bool lineStarted = false;  // for splitLines: the read before gave the line's first half
};

// Scripted raw roll values, taken in order; past the end every roll is 0. `used` counts every
// roll asked for, so a check can tell whether a turn rolled more than it should.
struct ScriptedRolls {
    std::span<const std::uint32_t> values;
    std::size_t used = 0;
};

// What the game wrote: every byte, appended to `transcript` when there is one, and the number of
// writes, one for each wait. The writes after the first `writesBeforeFailure` fail, as a reader
// that has gone would make them.
struct MemoryOutput {
    std::string* transcript = nullptr;
    std::size_t writes = 0;
    std::size_t writesBeforeFailure = SIZE_MAX;
};

// Feeds the console's input from `input` and its rolls from `rolls`, and records its output in
// `output`; all three must outlive its use.
void connectMemoryConsole(Console& console, MemoryInput& input, ScriptedRolls& rolls,
                          MemoryOutput& output);
