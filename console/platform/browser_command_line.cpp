// The browser: the page starts the game with no argument, and has no standard output to answer a
// question on, so the game always plays. Stands in for battle/command_line.cpp in the page's
// build, which so carries no help text.
#include "battle/command_line.h"

CommandLine readCommandLine(int, const char* const*) { return {}; }

int answerCommandLine(Console&, CommandLineRequest) { return answeredStatus; }
