// What each platform's console (posix_console.cpp, windows_console.cpp, browser_console.cpp)
// gives the rules that every platform shares (system_console.cpp). Included by those files alone.
#pragma once

#include <string_view>

#include "console/console.h"

// The system's reason why the output could not be written, or why a read failed (empty when no
// read failed), as the line on standard error gives it after its message.
std::string_view outputFailureReason();
std::string_view inputFailureReason();

// Where the input ended on a terminal that echoes no line break for it: ends the open line, so
// the shell's prompt starts on a line of its own.
void endOpenLine(Console& console);

// Whether the console or terminal was opened for the game alone, and closes as it exits.
bool consoleClosesWithTheGame();
