// The built game with broken standard streams: no input at all, a closed input, output that
// cannot be written, and output whose reader has gone. It must end, never hang or spin.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "program_run.h"
#include "program_run_posix.h"

namespace {

// Starts the game with the given file actions on its standard streams and SIGPIPE at its default.
ProgramEnding runWith(posix_spawn_file_actions_t& actions) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const std::string path = gamePath();
    char* arguments[] = {const_cast<char*>("rozunda"), nullptr};
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return {};
    return waitForProgram(child, std::chrono::steady_clock::now());
}

// A script of a whole prologue and a thousand flights, written to a file to be read as input.
std::string scriptFile() {
    char path[] = "/tmp/rozunda-script-XXXXXX";
    const int file = mkstemp(path);
    std::string script(11, '\n');
    for (int turn = 0; turn < 1000; ++turn) script += "4\n\n";
    const bool complete =
        write(file, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(file);
    return complete ? path : "";
}

TEST(Faults, InputFromDevNullEndsTheRunWithOne) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const ProgramEnding ending = runWith(actions);
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.exitStatus, 1);
}

TEST(Faults, AClosedInputEndsTheRunWithOne) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const ProgramEnding ending = runWith(actions);
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.exitStatus, 1);
}

TEST(Faults, OutputThatCannotBeWrittenStillEndsByEndOfInput) {
    const std::string script = scriptFile();
    ASSERT_FALSE(script.empty());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, script.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    const ProgramEnding ending = runWith(actions);
    unlink(script.c_str());
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.exitStatus, 1);
}

TEST(Faults, OutputWhoseReaderHasGoneEndsByTheDefaultSigpipe) {
    const std::string script = scriptFile();
    ASSERT_FALSE(script.empty());
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, script.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    const ProgramEnding ending = runWith(actions);
    close(output[1]);
    unlink(script.c_str());
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.signal, SIGPIPE);
}

}  // namespace
