// The game's command line: --help, --version, and nothing else.
#include "battle/command_line.h"

#include <string_view>

#include "battle/game.h"
#include "console/screen_output.h"

namespace {

// The version the build gives (the project's).
constexpr std::string_view versionText = "rozunda " ROZUNDA_VERSION "\n";

// What follows the usage line in the help.
constexpr std::string_view helpText =
    "\n"
    "ロズンダの成人式の物語と、魔物ボムとのターン制の戦い。\n"
    "A short Japanese story of ten screens, then a turn-based battle against the monster ボム.\n"
    "\n"
    "Press Enter to go on through the story. In the battle, type the number of an action and\n"
    "press Enter: 1 attack, 2 defend, 3 magic, 4 flee. Ctrl+C ends the game.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 the battle ended, won or lost; 1 the input ended, or could not be read;\n"
    "2 the output could not be written; 64 the command line was not understood.\n"
    "\n"
    "The manual: man 6 rozunda (on Windows, README.txt beside rozunda.exe).\n";

}  // namespace

CommandLine readCommandLine(int argumentCount, const char* const* arguments) {
    // The count includes the program's name, so below 2 there is no argument to read, and the
    // default CommandLine asks to play.
    if (argumentCount < 2) return {};
    // As a string_view, the argument is compared by its characters; comparing the bare pointers
    // would match neither option.
    const std::string_view argument = arguments[1];
    if (argument == "--help") return {CommandLineRequest::help};
    if (argument == "--version") return {CommandLineRequest::version};
    // The match is exact, so "--Help" or an empty argument ends here. The pointer is kept without
    // a copy and relies on the caller's argument array.
    return {CommandLineRequest::refused, arguments[1]};
}

// Expects help or version: any request other than help gets the version text.
int answerCommandLine(Console& console, CommandLineRequest request) {
    if (request == CommandLineRequest::help) {
        showText(console, usageLine);
        showText(console, helpText);
    } else {
        showText(console, versionText);
    }
    // No wait follows to write out the buffered text, so it is flushed here, before the test below
    // can know whether writing failed.
    flushOutput(console);
    return outputFailed(console) ? outputFailedStatus : answeredStatus;
}
