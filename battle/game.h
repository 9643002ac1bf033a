// One whole run of the game on a given console.
#pragma once

#include "console/console.h"

// Exit statuses: the battle was won or lost, or input ended before it was.
inline constexpr int battleEndedStatus = 0;
inline constexpr int inputEndedStatus = 1;

// Sets up the battle, tells the story and fights the battle; returns the exit status.
int playGame(Console& console);
