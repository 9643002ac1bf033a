// The built game with broken standard streams: no input at all, a closed input, input that cannot
// be read, output that cannot be written or whose reader has gone, and streams left non-blocking.
// It must end, never hang or spin; a write that fails ends it with status 2 and says why, a read
// that fails ends it with status 1 and says why, and nothing is lost.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "expected_screens.h"
#include "named_cases.h"
#include "program_run.h"
#include "program_run_posix.h"

namespace {

using named_cases::PrintTo;

// The streams a fault names: files by path, closed, pipes (left non-blocking, or not), a socket.
// A file with no path is the script's file, made when the case runs.
constexpr StandardStream scriptFile = {StreamKind::file, nullptr, O_RDONLY};
constexpr StandardStream devNullInput = {StreamKind::file, "/dev/null", O_RDONLY};
constexpr StandardStream devNullOutput = {StreamKind::file, "/dev/null", O_WRONLY};
constexpr StandardStream closed = {StreamKind::closed};
constexpr StandardStream blockingPipe = {StreamKind::pipe};
constexpr StandardStream nonBlockingInputPipe = {StreamKind::pipe, nullptr, O_RDONLY, true};
constexpr StandardStream nonBlockingOutputPipe = {StreamKind::pipe, nullptr, O_WRONLY, true};

struct Fault {
    const char* name;
    StandardStream input;
    StandardStream output;
    bool readerGone = false;      // the test closes its end of the output pipe at once
    bool readLate = false;        // the output pipe is read only once the game has filled it
    bool sigpipeIgnored = false;  // the game starts with SIGPIPE ignored
    int exitStatus = 1;           // how the game must end: this status, or else
    int signal = 0;               // this signal (0 when it must exit by itself)
    int writeError = 0;           // the error standard error must give for the output; 0: none
    int readError = 0;            // the error standard error must give for the input; 0: none
    bool wholeGame = false;       // the output must be every byte of the script's game
};

const Fault faults[] = {
    {.name = "InputFromDevNull", .input = devNullInput, .output = devNullOutput},
    {.name = "AClosedInput", .input = closed, .output = devNullOutput, .readError = EBADF},
    {.name = "AFolderAsInput",
     .input = {StreamKind::file, ".", O_RDONLY},
     .output = devNullOutput,
     .readError = EISDIR},
    {.name = "AWriteOnlyInput",
     .input = {StreamKind::file, "/dev/null", O_WRONLY},
     .output = devNullOutput,
     .readError = EBADF},
    {.name = "AListeningSocketAsInput",
     .input = {StreamKind::listeningSocket},
     .output = devNullOutput,
     .readError = ENOTCONN},
    {.name = "OutputToAFullDevice",
     .input = scriptFile,
     .output = {StreamKind::file, "/dev/full", O_WRONLY},
     .exitStatus = 2,
     .writeError = ENOSPC},
    {.name = "AClosedOutput",
     .input = scriptFile,
     .output = closed,
     .exitStatus = 2,
     .writeError = EBADF},
    {.name = "OutputWhoseReaderHasGoneEndsByTheDefaultSigpipe",
     .input = scriptFile,
     .output = blockingPipe,
     .readerGone = true,
     .exitStatus = -1,
     .signal = SIGPIPE},
    {.name = "OutputWhoseReaderHasGoneWithSigpipeIgnored",
     .input = scriptFile,
     .output = blockingPipe,
     .readerGone = true,
     .sigpipeIgnored = true,
     .exitStatus = 2,
     .writeError = EPIPE},
    // The script is written to the input once the game is reading.
    {.name = "NonBlockingInputWrittenLate",
     .input = nonBlockingInputPipe,
     .output = blockingPipe,
     .wholeGame = true},
    {.name = "NonBlockingOutputReadLate",
     .input = scriptFile,
     .output = nonBlockingOutputPipe,
     .readLate = true,
     .wholeGame = true},
};

// The script: a whole prologue and a thousand flights, far more output than a pipe holds.
constexpr int flights = 1000;

std::string flightsScript() {
    std::string script = expected::enters(expected::entersToMenu);
    for (int turn = 0; turn < flights; ++turn) script += "4\n\n";
    return script;
}

// Everything the script's game writes to a pipe, up to the menu where its input ends.
std::string flightsTranscript() {
    std::string transcript = expected::prologueAndOpening("\f");
    const std::string flight =
        expected::join({"\f", expected::fleeRefused, expected::pausePrompt, "\f\f"}) +
        expected::menu;
    for (int turn = 0; turn < flights; ++turn) transcript += flight;
    return transcript;
}

// Watches a pipe's reading end for the moment it is full: it holds all but less than one small
// write of what the pipe can hold, and has stopped growing over several looks, so the game writing
// to it has found no room and waits.
struct FullPipeWatch {
    int lastHeld = -1;
    int unchangedLooks = 0;

    bool full(int reading) {
        int held = 0;
#ifdef F_GETPIPE_SZ
        const int capacity = fcntl(reading, F_GETPIPE_SZ);
#else
        const int capacity = 16384;  // the smallest a pipe holds on the BSDs and macOS
#endif
        if (capacity <= 0 || ioctl(reading, FIONREAD, &held) != 0) return true;
        unchangedLooks = held == lastHeld ? unchangedLooks + 1 : 0;
        lastHeld = held;
        return held >= capacity - PIPE_BUF && unchangedLooks >= 10;
    }
};

// What the test reads of the game's output and standard error while it feeds its input.
struct Pumped {
    std::string output;
    std::string error;
};

// Drives a started game until its output and standard error close or runLimit passes. The script
// goes to its input once the first screen has arrived and no more output has come for several
// looks, so the game has met an empty input and waits. When `readLate` asks for it, the output is
// read only once the pipe is full, so the game meets a full pipe.
Pumped pump(StartedGame& game, const std::string& script, bool readLate) {
    Pumped pumped;
    std::size_t written = 0;
    bool reading = !readLate;
    FullPipeWatch watch;
    int quietLooks = 0;  // looks with no new output since the first screen, before writing starts
    char buffer[65536];
    if (game.input >= 0) fcntl(game.input, F_SETFL, O_NONBLOCK);
    while (game.output >= 0 || game.error >= 0) {
        const auto left = runLimit - (std::chrono::steady_clock::now() - game.start);
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        if (!reading && game.output >= 0 && watch.full(game.output)) reading = true;
        const bool writing = game.input >= 0 && !pumped.output.empty() && quietLooks >= 10;
        pollfd fds[3] = {{reading ? game.output : -1, POLLIN, 0},
                         {game.error, POLLIN, 0},
                         {writing ? game.input : -1, POLLOUT, 0}};
        // Until the output is read and the input written, they are looked at every few
        // milliseconds.
        const int wait = reading && (writing || game.input < 0) ? 1000 : 5;
        const std::size_t outputBefore = pumped.output.size();
        if (poll(fds, 3, wait) < 0 && errno != EINTR) {
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
        }
        if (fds[2].revents & (POLLOUT | POLLERR)) feedScript(game, script, written);
        for (const auto& [index, into] : {std::pair{0, &pumped.output}, {1, &pumped.error}}) {
            int& end = index == 0 ? game.output : game.error;
            if (!(fds[index].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t count = read(end, buffer, sizeof buffer);
            if (count > 0) into->append(buffer, static_cast<std::size_t>(count));
            if (count == 0 || (count < 0 && errno != EINTR)) closeEnd(end);
        }
        if (!writing && !pumped.output.empty())
            quietLooks = pumped.output.size() == outputBefore ? quietLooks + 1 : 0;
    }
    return pumped;
}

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
        const std::string script = flightsScript();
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
    streams.input = fault.input;
    streams.output = fault.output;
    if (streams.input.kind == StreamKind::file && streams.input.path == nullptr) {
        ASSERT_TRUE(script.written) << "no script file: " << std::strerror(errno);
        streams.input.path = script.path.data();
    }
    streams.error = {StreamKind::pipe};
    streams.sigpipeIgnored = fault.sigpipeIgnored;
    StartedGame game;
    ASSERT_TRUE(startGame(game, streams));
    // The reader goes at once. The script makes far more output than a pipe holds, so the game
    // comes to write to the gone reader, whatever it managed to write before.
    if (fault.readerGone) closeEnd(game.output);

    const Pumped pumped = pump(game, flightsScript(), fault.readLate);
    const ProgramEnding ending = waitForGame(game);
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.exitStatus, fault.exitStatus);
    EXPECT_EQ(ending.signal, fault.signal);
    std::string said;
    if (fault.writeError != 0)
        said = std::string("rozunda: the output could not be written: ") +
               std::strerror(fault.writeError) + "\n";
    if (fault.readError != 0)
        said = std::string("rozunda: the input could not be read: ") +
               std::strerror(fault.readError) + "\n";
    EXPECT_EQ(pumped.error, said);
    if (fault.wholeGame) {
        const std::string transcript = flightsTranscript();
        EXPECT_EQ(pumped.output.size(), transcript.size());
        EXPECT_TRUE(pumped.output == transcript) << "the bytes differ from the whole game's";
    }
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
