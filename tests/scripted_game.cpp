// The scripted console used by the game's tests.
#include "scripted_game.h"

#include "console/screen_output.h"

ScriptedGame::ScriptedGame(std::string_view inputBytes, std::vector<std::uint32_t> rollValues,
                           std::size_t chunkSize)
    : inputBytes(inputBytes), rollValues(std::move(rollValues)) {
    input.bytes = this->inputBytes;
    input.chunkSize = chunkSize;
    // `this->` matters: the parameter of the same name has already been moved from.
    rolls.values = this->rollValues;
    recorded.transcript = &output;
    connectMemoryConsole(console, input, rolls, recorded);
}

const std::string& ScriptedGame::written() {
    // Text still waiting in the buffer would otherwise be missing from the transcript.
    flushOutput(console);
    return output;
}

std::vector<std::string> ScriptedGame::screens() {
    // Starting with one empty screen makes "a\fb" two screens, and output ending in a form feed
    // leaves an empty last one.
    std::vector<std::string> result(1);
    for (const char byte : written()) {
        if (byte == '\f') {
            result.emplace_back();
        } else {
            result.back() += byte;
        }
    }
    return result;
}
