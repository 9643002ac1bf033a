// The process's own console: standard input and output of the platform the game runs on.
#pragma once

#include <string_view>

#include "console/console.h"

// A clear on a terminal: home the cursor and erase the screen. The scrollback is left alone, so
// what the player had in the terminal before the game is still there to scroll back to.
inline constexpr std::string_view terminalClear = "\x1b[H\x1b[2J";

// The line on standard error when the output could not be written, before the reason the system
// gives; and the reason for a write that took no bytes, which the system gives none for.
inline constexpr const char* outputFailedMessage = "rozunda: the output could not be written: ";
inline constexpr const char* wroteNothingReason = "no byte could be written";
// The line on standard error when a read failed for good, before the reason the system gives. The
// game ends as at the end of its input; a plain end of input says nothing.
inline constexpr const char* inputFailedMessage = "rozunda: the input could not be read: ";

// Writes a text to standard error as far as it goes, line breaks as the platform writes them.
void sayOnStandardError(std::string_view text);

// Connects the console to standard input and output and picks how a clear is written there.
void openSystemConsole(Console& console);

// Writes out what is left. When the output failed, or a read failed, says so on standard error.
// When input ended on a terminal, ends the open line so the shell's prompt starts on a line of
// its own. When the battle ended on a console or terminal opened for the game alone, which closes
// as it exits, waits for one more Enter so the end text can be read.
void closeSystemConsole(Console& console);
