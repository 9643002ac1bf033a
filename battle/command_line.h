// What the command line asks of the game: to play, which it does with no argument, or to answer
// one of the two questions every command-line program answers, --help and --version.
#pragma once

#include <string_view>

#include "console/console.h"

// The exit status of a question answered.
inline constexpr int answeredStatus = 0;

// The exit status of a command line the game does not understand: none of the game's own (0, 1,
// 2), nor a shell's for a signal (128 and up); sysexits.h's EX_USAGE.
inline constexpr int usageStatus = 64;

enum class CommandLineRequest { play, help, version, refused };

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::play;
    const char* refusedArgument = nullptr;  // the argument refused, for its message
};

// Reads the arguments as GNU programs read them in order: the first one decides. --help or
// --version is answered, whatever follows it; any other refuses the command line.
CommandLine readCommandLine(int argumentCount, const char* const* arguments);

// Writes the help (what the game is, how it is played, its options, its exit statuses and where
// its manual is) or the version on the console; returns the exit status: 0, or 2 if the output
// could not be written.
int answerCommandLine(Console& console, CommandLineRequest request);

// The lines on standard error for a refused command line: the argument, then how the game is
// used.
inline constexpr std::string_view unknownOptionMessage = "rozunda: unknown option: ";
inline constexpr std::string_view unexpectedArgumentMessage = "rozunda: unexpected argument: ";
inline constexpr std::string_view usageLine = "Usage: rozunda [--help | --version]\n";
