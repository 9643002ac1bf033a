// Prints the game's first screen, what it writes up to its first wait, for the page's build to put
// into index.html: a slow connection then shows it before the game has loaded. Played with no
// input, the game stops at that wait. The bytes come out in hex on one line, which Node.js's
// standard output passes on whole (web/tools/assemble_site.mjs reads them).
#include <cstdint>
#include <cstdio>
#include <string>

#include "battle/game.h"

namespace {

// Nothing to read: the first wait finds the end of the input.
std::size_t noInput(void*, char*, std::size_t) { return 0; }

bool keepOutput(void* context, const char* bytes, std::size_t length) {
    static_cast<std::string*>(context)->append(bytes, length);
    return true;
}

// The rolls are never asked for before the battle.
std::uint32_t noRoll(void*) { return 0; }

}  // namespace

int main() {
    std::string firstScreen;
    Console console;
    console.input.source.read = noInput;
    console.output.sink = {keepOutput, &firstScreen};
    console.rolls.next = noRoll;
    playGame(console);
    for (const char byte : firstScreen) std::printf("%02x", static_cast<unsigned char>(byte));
    std::printf("\n");
    return 0;
}
