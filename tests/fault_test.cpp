// The built game with broken standard streams: no input at all, a closed input, output that
// cannot be written, and output whose reader has gone. It must end, never hang or spin.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "expected_screens.h"
#include "named_cases.h"
#include "program_run.h"
#include "program_run_posix.h"

namespace {

using named_cases::PrintTo;

enum class Input { scriptFile, devNull, closed };
enum class Output { devNull, devFull, pipeWithoutReader };

struct Fault {
    const char* name;
    Input input;
    Output output;
    int exitStatus;  // how the game must end: this status, or else
    int signal;      // this signal (0 when it must exit by itself)
};

const Fault faults[] = {
    {"InputFromDevNull", Input::devNull, Output::devNull, 1, 0},
    {"AClosedInput", Input::closed, Output::devNull, 1, 0},
    {"OutputThatCannotBeWrittenStillEndsByEndOfInput", Input::scriptFile, Output::devFull, 1, 0},
    {"OutputWhoseReaderHasGoneEndsByTheDefaultSigpipe", Input::scriptFile,
     Output::pipeWithoutReader, -1, SIGPIPE},
};

// A script of a whole prologue and a thousand flights, in a file in the temporary folder (TMPDIR,
// else /tmp), removed when the test ends.
struct ScriptFile {
    ScriptFile() {
        const char* folder = std::getenv("TMPDIR");
        const std::string pattern =
            std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
            "/rozunda-script-XXXXXX";
        path.assign(pattern.begin(), pattern.end());
        path.push_back('\0');
        const int file = mkstemp(path.data());
        if (file < 0) return;
        created = true;
        std::string script = expected::enters(expected::entersToMenu);
        for (int turn = 0; turn < 1000; ++turn) script += "4\n\n";
        written = write(file, script.data(), script.size()) == static_cast<ssize_t>(script.size());
        close(file);
    }
    ~ScriptFile() {
        if (created) unlink(path.data());
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    std::vector<char> path;
    bool created = false;
    bool written = false;
};

class FaultTest : public testing::TestWithParam<Fault> {};

TEST_P(FaultTest, TheGameEndsAsItShould) {
    const Fault& fault = GetParam();
    ScriptFile script;
    GameStreams streams;
    switch (fault.input) {
        case Input::scriptFile:
            ASSERT_TRUE(script.written) << "no script file: " << std::strerror(errno);
            streams.input = {StreamKind::file, script.path.data(), O_RDONLY};
            break;
        case Input::devNull:
            streams.input = {StreamKind::file, "/dev/null", O_RDONLY};
            break;
        case Input::closed:
            streams.input = {StreamKind::closed};
            break;
    }
    switch (fault.output) {
        case Output::devNull:
            streams.output = {StreamKind::file, "/dev/null", O_WRONLY};
            break;
        case Output::devFull:
            streams.output = {StreamKind::file, "/dev/full", O_WRONLY};
            break;
        case Output::pipeWithoutReader:
            streams.output = {StreamKind::pipe};
            break;
    }
    StartedGame game;
    ASSERT_TRUE(startGame(game, streams));
    // The reader goes at once. The script makes far more output than a pipe holds, so the game
    // comes to write to the gone reader, whatever it managed to write before.
    if (fault.output == Output::pipeWithoutReader) closeEnd(game.output);

    const ProgramEnding ending = waitForGame(game);
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.exitStatus, fault.exitStatus);
    EXPECT_EQ(ending.signal, fault.signal);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultTest, testing::ValuesIn(faults), named_cases::caseName);

// -1 would wait on any child and, on a time-out, signal every process the user may signal; 0
// would mean the whole process group. The harness must refuse both.
TEST(Harness, NeverWaitsOnOrSignalsAnIdItDidNotStart) {
    const auto now = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(waitForProgram(-1, now), "no started game");
    EXPECT_NONFATAL_FAILURE(waitForProgram(0, now), "no started game");
}

}  // namespace
