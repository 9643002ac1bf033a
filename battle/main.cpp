// The program's entry: the command line read, then the real console and the time-seeded
// generator, wired to the game.
#include <random>
#include <string_view>

#include "battle/command_line.h"
#include "battle/game.h"
#include "console/platform/system_console.h"
#include "console/rolls.h"

namespace {

// Says on standard error which argument the game does not take, and how it is used.
void refuseCommandLine(std::string_view argument) {
    sayOnStandardError(argument.starts_with('-') ? unknownOptionMessage
                                                 : unexpectedArgumentMessage);
    sayOnStandardError(argument);
    sayOnStandardError("\n");
    sayOnStandardError(usageLine);
}

}  // namespace

int main(int argumentCount, char** arguments) {
    const CommandLine commandLine = readCommandLine(argumentCount, arguments);
    if (commandLine.request == CommandLineRequest::refused) {
        refuseCommandLine(commandLine.refusedArgument);
        return usageStatus;
    }
    Console console;
    openSystemConsole(console);
    if (commandLine.request != CommandLineRequest::play) {
        const int status = answerCommandLine(console, commandLine.request);
        // Says why, where the output could not be written.
        if (status != answeredStatus) closeSystemConsole(console);
        return status;
    }
    // Seeded from the clock by seedRolls, as the game's rule is: its rolls differ from game to
    // game.
    std::mt19937 generator;  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    seedRolls(generator);
    console.rolls = generatorRollSource(generator);
    const int status = playGame(console);
    closeSystemConsole(console);
    return status;
}
