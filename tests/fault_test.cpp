// The built game with broken standard streams: no input at all, a closed input, output that
// cannot be written, and output whose reader has gone. It must end, never hang or spin.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "program_run.h"
#include "program_run_posix.h"

namespace {

enum class Input { scriptFile, devNull, closed };
enum class Output { devNull, devFull, pipeWithoutReader };

struct Fault {
    const char* name;
    Input input;
    Output output;
    int exitStatus;  // how the game must end: this status, or else
    int signal;      // this signal (0 when it must exit by itself)
};

// Names the case in test reports.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const Fault faults[] = {
    {"InputFromDevNull", Input::devNull, Output::devNull, 1, 0},
    {"AClosedInput", Input::closed, Output::devNull, 1, 0},
    {"OutputThatCannotBeWrittenStillEndsByEndOfInput", Input::scriptFile, Output::devFull, 1, 0},
    {"OutputWhoseReaderHasGoneEndsByTheDefaultSigpipe", Input::scriptFile,
     Output::pipeWithoutReader, -1, SIGPIPE},
};

// A script of a whole prologue and a thousand flights, in a file removed when the test ends.
struct ScriptFile {
    ScriptFile() {
        const int file = mkstemp(path);
        if (file < 0) return;
        std::string script(11, '\n');
        for (int turn = 0; turn < 1000; ++turn) script += "4\n\n";
        written = write(file, script.data(), script.size()) == static_cast<ssize_t>(script.size());
        close(file);
    }
    ~ScriptFile() { unlink(path); }
    char path[32] = "/tmp/rozunda-script-XXXXXX";
    bool written = false;
};

// A pipe whose reading end is closed at once: writing to it raises SIGPIPE.
struct PipeWithoutReader {
    PipeWithoutReader() {
        if (pipe(ends) != 0) return;
        close(ends[0]);
        ready = true;
    }
    ~PipeWithoutReader() {
        if (ready) close(ends[1]);
    }
    int ends[2] = {-1, -1};
    bool ready = false;
};

class FaultTest : public testing::TestWithParam<Fault> {};

TEST_P(FaultTest, TheGameEndsAsItShould) {
    const Fault& fault = GetParam();
    ScriptFile script;
    PipeWithoutReader output;
    posix_spawn_file_actions_t actions;
    ASSERT_EQ(posix_spawn_file_actions_init(&actions), 0);
    switch (fault.input) {
        case Input::scriptFile:
            ASSERT_TRUE(script.written) << "no script file: " << std::strerror(errno);
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, script.path, O_RDONLY, 0);
            break;
        case Input::devNull:
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            break;
        case Input::closed:
            posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
            break;
    }
    switch (fault.output) {
        case Output::devNull:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            break;
        case Output::devFull:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
        case Output::pipeWithoutReader:
            ASSERT_TRUE(output.ready) << "no pipe: " << std::strerror(errno);
            posix_spawn_file_actions_adddup2(&actions, output.ends[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, output.ends[1]);
            break;
    }

    // SIGPIPE at its default in the game, whatever this test program does with it.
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
    ASSERT_EQ(failed, 0) << "the game could not be started: " << std::strerror(failed);

    const ProgramEnding ending = waitForProgram(child, std::chrono::steady_clock::now());
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.exitStatus, fault.exitStatus);
    EXPECT_EQ(ending.signal, fault.signal);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultTest, testing::ValuesIn(faults),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

// -1 would wait on any child and, on a time-out, signal every process the user may signal; 0
// would mean the whole process group. The harness must refuse both.
TEST(Harness, NeverWaitsOnOrSignalsAnIdItDidNotStart) {
    const auto now = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(waitForProgram(-1, now), "no started game");
    EXPECT_NONFATAL_FAILURE(waitForProgram(0, now), "no started game");
}

}  // namespace
