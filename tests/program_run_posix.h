// Waiting for a game started on Linux or macOS, shared by the piped runs and the fault tests.
#pragma once

#include <sys/types.h>

#include <chrono>

struct ProgramEnding {
    int exitStatus = -1;  // -1 when it did not exit normally
    int signal = 0;       // the signal that ended it, if any
    bool hung = false;    // it had to be killed after runLimit
};

// Waits until the child ends by itself, killing it once runLimit has passed since `start`.
// `child` must be a process this test started and has not waited for; anything else, -1 and 0
// among them, fails the running test and is neither signalled nor waited on.
ProgramEnding waitForProgram(pid_t child, std::chrono::steady_clock::time_point start);
