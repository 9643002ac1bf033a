// The ten story screens shown before the battle.
#pragma once

#include "console/console.h"

// Shows the story screen by screen, each dismissed with Enter. The last screen is not cleared:
// the battle opens on it.
void runPrologue(Console& console);
