// The program's entry: the real console and the time-seeded generator, wired to the game.
#include <random>

#include "battle/game.h"
#include "console/platform/system_console.h"
#include "console/rolls.h"

int main() {
    std::mt19937 generator;
    seedRolls(generator);
    Console console;
    console.rolls = generatorRollSource(generator);
    openSystemConsole(console);
    const int status = playGame(console);
    closeSystemConsole(console);
    return status;
}
