// Checks a whole game's output against what the game may ever write: only its own texts, numbers
// that only fall, damage that matches the status that follows, and an end text as the last thing
// written when the battle ends.
#pragma once

#include <string>
#include <string_view>

// Returns an empty string when the transcript holds, else what is wrong with it.
std::string checkTranscript(std::string_view output, int exitStatus);
