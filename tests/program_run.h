// Running the built game as a separate program with a script piped to its input.
#pragma once

#include <chrono>
#include <string>

struct ProgramRun {
    std::string output;
    int exitStatus = -1;  // -1 when the game did not exit by itself: killed, signalled or unstarted
    int signal = 0;       // the signal that ended the game, where the platform has signals
    std::chrono::steady_clock::duration took{};
};

// How long a run may take before the game is taken to hang and is killed.
inline constexpr std::chrono::seconds runLimit{20};

// Whether the game's output is read, or its reader goes as soon as the game has started.
enum class OutputReader { reads, gone };

// Runs the game beside this test program with `script` as its standard input, collecting its
// standard output until it exits. A game that cannot be started fails the running test.
ProgramRun runGame(const std::string& script, OutputReader reader = OutputReader::reads);

// A text as the game writes it to a pipe on this platform, from its UTF-8 form.
std::string asRedirectedText(const std::string& utf8);

// The path of the game beside this test program.
std::string gamePath();
