// A game console fed from a script of input bytes and a script of rolls, recording every byte
// written, for checking whole screens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "memory_console.h"

struct ScriptedGame {
    explicit ScriptedGame(std::string_view inputBytes, std::vector<std::uint32_t> rollValues = {},
                          std::size_t chunkSize = 4096);
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    // Everything written so far, including what the console still holds for its next wait.
    const std::string& written();
    // What was written, split at each clear.
    std::vector<std::string> screens();

    std::string inputBytes;
    std::vector<std::uint32_t> rollValues;
    MemoryInput input;
    ScriptedRolls rolls;
    std::string output;
    MemoryOutput recorded;  // output, and the count of writes
    Console console;
};
