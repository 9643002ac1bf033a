// Prints the game's first screen, what it writes up to its first wait, for the page's build to put
// into index.html: a slow connection then shows it before the game has loaded. Played with no
// input, the game stops at that wait. The bytes come out in hex on one line, which Node.js's
// standard output passes on whole (web/assemble_site.mjs reads them).
#include <cstdio>
#include <string>

#include "battle/game.h"
#include "console/memory_console.h"

int main() {
    Console console;
    MemoryInput noInput;
    ScriptedRolls rolls;
    std::string firstScreen;
    MemoryOutput output{&firstScreen};
    connectMemoryConsole(console, noInput, rolls, output);
    playGame(console);
    for (const char byte : firstScreen) std::printf("%02x", static_cast<unsigned char>(byte));
    std::printf("\n");
    return 0;
}
