// The game's console: where its input comes from, where its output goes and where its rolls come
// from, and how its run stands. What a screen is built from is declared beside the file that
// defines it: line_input.h (the waits and the menu's read), screen_output.h (the texts and the
// clear) and rolls.h (the rolls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where input bytes come from: fills `into` with up to `capacity` bytes and returns how many; 0
// means the input has ended.
struct InputSource {
    std::size_t (*read)(void* context, char* into, std::size_t capacity) = nullptr;
    void* context = nullptr;
};

// Where output bytes go. A write takes every byte it is given and returns true, or returns false
// once the output has failed for good (its reader gone, a full disk, a closed stream); the sink
// keeps why, for the message the platform shows.
struct OutputSink {
    bool (*write)(void* context, const char* bytes, std::size_t length) = nullptr;
    void* context = nullptr;
};

// The source of the random rolls: the generator's next raw value.
struct RollSource {
    std::uint32_t (*next)(void* context) = nullptr;
    void* context = nullptr;
};

// Input taken from the source and not yet handed out. Lines are kept whole: a wait discards the
// rest of the line it has started reading, never a later line.
struct LineInput {
    InputSource source;
    char pending[4096];
    std::size_t start = 0;
    std::size_t end = 0;
    bool lineStarted = false;  // a read has looked at the line that the next pending byte is on
    bool sourceEnded = false;  // the source has nothing more to give
};

// The texts of the screen being built, written out in one piece when the next wait begins.
struct ScreenOutput {
    OutputSink sink;
    std::string_view clearSequence = "\f";  // what a clear writes; the platform picks it
    char buffer[8192];
    std::size_t length = 0;
};

// How the run stands: it plays on, or it stops before the battle's end because a wait found the
// input at its end or a write failed for good. Once stopped, the console writes nothing and every
// wait returns at once, so the run can wind down and end; a failed write counts over an ended
// input.
enum class RunState { playing, inputEnded, outputFailed };

struct Console {
    LineInput input;
    ScreenOutput output;
    RollSource rolls;
    RunState run = RunState::playing;
};

// Whether a wait has found the input at its end.
inline bool inputEnded(const Console& console) { return console.run == RunState::inputEnded; }

// Whether a write has failed for good.
inline bool outputFailed(const Console& console) { return console.run == RunState::outputFailed; }

// Whether the run is stopping before the battle's end: the input ended or the output failed.
inline bool runStopped(const Console& console) { return console.run != RunState::playing; }
