// The process's own console: standard input and output of the platform the game runs on.
#pragma once

#include "console/console.h"

// Connects the console to standard input and output and picks how a clear is written there.
void openSystemConsole(Console& console);

// Writes out what is left. When input ended on a terminal, ends the open line so the shell's
// prompt starts on a line of its own.
void closeSystemConsole(Console& console);
