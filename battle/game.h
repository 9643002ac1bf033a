// One whole run of the game on a given console.
#pragma once

#include "console/console.h"

// Exit statuses: the battle was won or lost, input ended (or could not be read) before it was, or
// the output could not be written.
inline constexpr int battleEndedStatus = 0;
inline constexpr int inputEndedStatus = 1;
inline constexpr int outputFailedStatus = 2;

// Sets up the battle, tells the story and fights the battle; returns the exit status.
int playGame(Console& console);
