// The POSIX console against stand-ins for the system's read, write, poll, isatty and getsid, to
// reach what real streams seldom do on demand: a write that takes only part of its bytes or none
// of them, a call interrupted or failing with each kind of error, an input that is not ready, and
// a terminal opened for the game alone. The stand-ins answer for the game's standard
// streams only while a test has armed them; every other call goes on to the system's own.

// The C library's headers define inline versions of some of these calls where the build fortifies
// them; this program defines its own instead.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/line_input.h"
#include "console/platform/system_console.h"
#include "console/screen_output.h"

namespace {

// How many calls a stand-in answers in one test before it calls it a loop that never ends, fails
// the test and breaks the loop with an error.
constexpr int callLimit = 1000;

// The errors a stand-in answers its first calls with, one a call, before it answers as planned.
struct FirstFailures {
    std::vector<int> errors;
    std::size_t next = 0;
};

// Whether the call fails, with errno set, as the next of `failures` says.
bool failsFirst(FirstFailures& failures) {
    if (failures.next == failures.errors.size()) return false;
    errno = failures.errors[failures.next++];
    return true;
}

// What the stand-in does with the writes to one stream: fails the first calls as `first` says,
// then takes at most `most` bytes a call (0: none), or fails each with `error`; and what it took.
struct WritePlan {
    bool armed = false;
    FirstFailures first;
    std::size_t most = SIZE_MAX;
    int error = 0;
    std::string taken;
    int calls = 0;
};

// The input: fails the first reads as `first` says, or each with `error`; answers "not ready"
// (EAGAIN) until a wait that blocks has made it ready, then gives `bytes`, then its end.
struct ReadPlan {
    bool armed = false;
    FirstFailures first;
    int error = 0;
    bool ready = false;
    std::string bytes;
    int calls = 0;
};

// The waits on the armed streams: the first fail as `first` says; what the last waited for.
struct PollPlan {
    FirstFailures first;
    int calls = 0;
    int descriptor = -1;
    short events = 0;
};

WritePlan writes[3];  // by descriptor: 1 the output, 2 standard error
ReadPlan input;
PollPlan waits;
bool terminal[2] = {};       // by descriptor: isatty says the input, the output is a terminal
bool sessionLeader = false;  // getsid says the game leads its session, else another does

// The messages the console says on standard error, as a player reads them.
constexpr const char* outputFailedLine = "rozunda: the output could not be written: ";
constexpr const char* inputFailedLine = "rozunda: the input could not be read: ";

// Arms the writes to `descriptor`: at most `most` bytes a call, or failing with `error`.
void armWrites(int descriptor, std::size_t most = SIZE_MAX, int error = 0) {
    writes[descriptor] = WritePlan{};
    writes[descriptor].armed = true;
    writes[descriptor].most = most;
    writes[descriptor].error = error;
}

// Arms the input: not ready until a wait blocks (unless `ready`), then `bytes`, then its end.
void armInput(std::string bytes, bool ready) {
    input = ReadPlan{};
    input.armed = true;
    input.ready = ready;
    input.bytes = std::move(bytes);
}

template <typename Function>
Function systemCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Arms the stand-ins afresh for one test, and disarms them when it ends.
class PosixConsoleTest : public testing::Test {
protected:
    void SetUp() override { disarm(); }
    void TearDown() override { disarm(); }

    static void disarm() {
        for (WritePlan& plan : writes) plan = WritePlan{};
        input = ReadPlan{};
        waits = PollPlan{};
        terminal[0] = terminal[1] = false;
        sessionLeader = false;
    }

    // A console on the standard streams, as the game opens it.
    static Console openedConsole() {
        Console console;
        openSystemConsole(console);
        return console;
    }
};

TEST_F(PosixConsoleTest, WritesThatTakePartOfTheirBytesSendEveryByteOnceInOrder) {
    for (const std::size_t most : {1u, 7u}) {
        armWrites(STDOUT_FILENO, most);
        Console console = openedConsole();
        const std::string text = "ロズンダのHPは100/100\n";
        showText(console, text);
        flushOutput(console);
        EXPECT_FALSE(outputFailed(console));
        EXPECT_EQ(writes[1].taken, text) << "at most " << most << " bytes a write";
    }
}

TEST_F(PosixConsoleTest, AWriteThatTakesNothingEndsTheRunAndSaysSo) {
    armWrites(STDOUT_FILENO, 0);
    armWrites(STDERR_FILENO);
    Console console = openedConsole();
    showText(console, "ロズンダのHPは100/100\n");
    flushOutput(console);
    EXPECT_TRUE(outputFailed(console));
    EXPECT_LE(writes[1].calls, 1) << "a write that takes nothing is tried again";
    closeSystemConsole(console);
    EXPECT_EQ(writes[2].taken, std::string(outputFailedMessage) + wroteNothingReason + "\n");
}

TEST_F(PosixConsoleTest, AStandardErrorThatTakesNothingEndsTheMessage) {
    armWrites(STDOUT_FILENO, SIZE_MAX, EPIPE);
    armWrites(STDERR_FILENO, 0);
    Console console = openedConsole();
    showText(console, "ロズンダのHPは100/100\n");
    flushOutput(console);
    ASSERT_TRUE(outputFailed(console));
    closeSystemConsole(console);
    EXPECT_LE(writes[2].calls, 3) << "a standard error that takes nothing is tried again";
}

TEST_F(PosixConsoleTest, AWaitOnAnInputNotReadyBlocksUntilItIs) {
    armInput("\n", false);
    armWrites(STDOUT_FILENO);
    Console console = openedConsole();
    waitForEnter(console);
    EXPECT_FALSE(runStopped(console));
    EXPECT_EQ(waits.calls, 1) << "the wait looked again and again instead of blocking";
}

TEST_F(PosixConsoleTest, TheEndOfInputOnATerminalClosesTheOpenLine) {
    armInput("", true);
    armWrites(STDOUT_FILENO);
    terminal[0] = terminal[1] = true;
    Console console = openedConsole();
    showText(console, "[Enter]で次へ進む");
    waitForEnter(console);
    ASSERT_TRUE(inputEnded(console));
    closeSystemConsole(console);
    EXPECT_EQ(writes[1].taken, "[Enter]で次へ進む\n");
}

// A read's failures, and what the console makes of them: the input goes on where the call was
// interrupted or the stream was not ready, and ends, with why said on standard error at the
// close, where the read or the wait failed for good.
struct ReadCase {
    const char* name;
    std::vector<int> readsFailFirst;
    int readsFail;  // each read fails with this error, 0: none
    std::vector<int> waitsFailFirst;
    const char* bytes;
    bool ends;
    int failure;  // the error said at the close, 0: nothing said
};

class ReadFailureTest : public PosixConsoleTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFailureTest, TheInputGoesOnOrEndsAndSaysWhy) {
    const ReadCase& c = GetParam();
    armInput(c.bytes, true);
    input.first.errors = c.readsFailFirst;
    input.error = c.readsFail;
    waits.first.errors = c.waitsFailFirst;
    armWrites(STDOUT_FILENO);
    armWrites(STDERR_FILENO);
    Console console = openedConsole();
    waitForEnter(console);
    EXPECT_EQ(inputEnded(console), c.ends);
    closeSystemConsole(console);
    const std::string said =
        c.failure == 0 ? "" : inputFailedLine + std::string(std::strerror(c.failure)) + "\n";
    EXPECT_EQ(writes[2].taken, said);
    if (c.readsFail != 0) {
        EXPECT_EQ(input.calls, 1 + static_cast<int>(c.readsFailFirst.size()))
            << "a read that failed for good is tried again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailureTest,
    testing::Values(ReadCase{"Interrupted", {EINTR}, 0, {}, "\n", false, 0},
                    ReadCase{"InterruptedTwice", {EINTR, EINTR}, 0, {}, "\n", false, 0},
                    ReadCase{"NotReady", {EAGAIN}, 0, {}, "\n", false, 0},
                    ReadCase{"NotReadyAndTheWaitInterrupted", {EAGAIN}, 0, {EINTR}, "\n", false, 0},
                    ReadCase{
                        "NotReadyAndTheWaitFailing", {EAGAIN}, 0, {ENOMEM}, "\n", true, ENOMEM},
                    ReadCase{"FailingForGood", {}, EIO, {}, "\n", true, EIO},
                    ReadCase{"AFolder", {}, EISDIR, {}, "\n", true, EISDIR},
                    ReadCase{"InterruptedThenFailing", {EINTR}, EBADF, {}, "\n", true, EBADF},
                    ReadCase{"NotPermitted", {}, EPERM, {}, "\n", true, EPERM},
                    ReadCase{"Ended", {}, 0, {}, "", true, 0}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(PosixConsoleTest, AWaitForTheInputWaitsOnTheInputToRead) {
    armInput("\n", true);
    input.first.errors = {EAGAIN};
    armWrites(STDOUT_FILENO);
    Console console = openedConsole();
    waitForEnter(console);
    EXPECT_EQ(waits.descriptor, STDIN_FILENO);
    EXPECT_EQ(waits.events, POLLIN);
}

// A write's failures: every byte goes out once where the call was interrupted or the stream was
// full, and the run stops, with why said on standard error at the close, where the write or the
// wait failed for good.
struct WriteCase {
    const char* name;
    std::vector<int> writesFailFirst;
    int writesFail;  // each write fails with this error, 0: none
    std::vector<int> waitsFailFirst;
    bool fails;
    int failure;                  // the error said at the close, 0: that no byte could be written
    std::size_t most = SIZE_MAX;  // the most bytes a write takes once the failures above are over
};

class WriteFailureTest : public PosixConsoleTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteFailureTest, TheOutputGoesOnOrStopsAndSaysWhy) {
    const WriteCase& c = GetParam();
    armWrites(STDOUT_FILENO, c.most, c.writesFail);
    writes[1].first.errors = c.writesFailFirst;
    waits.first.errors = c.waitsFailFirst;
    armWrites(STDERR_FILENO);
    Console console = openedConsole();
    const std::string text = "ロズンダのHPは100/100\n";
    showText(console, text);
    flushOutput(console);
    EXPECT_EQ(outputFailed(console), c.fails);
    EXPECT_EQ(writes[1].taken, c.fails ? "" : text);
    closeSystemConsole(console);
    const std::string reason =
        c.failure == 0 ? "no byte could be written" : std::strerror(c.failure);
    const std::string said = c.fails ? outputFailedLine + reason + "\n" : "";
    EXPECT_EQ(writes[2].taken, said);
    if (c.writesFail != 0) {
        EXPECT_EQ(writes[1].calls, 1 + static_cast<int>(c.writesFailFirst.size()))
            << "a failed write is tried again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailureTest,
    testing::Values(WriteCase{"Interrupted", {EINTR}, 0, {}, false, 0},
                    WriteCase{"InterruptedTwice", {EINTR, EINTR}, 0, {}, false, 0},
                    WriteCase{"Full", {EAGAIN}, 0, {}, false, 0},
                    WriteCase{"FullAndTheWaitInterrupted", {EAGAIN}, 0, {EINTR}, false, 0},
                    WriteCase{"FullAndTheWaitFailing", {EAGAIN}, 0, {ENOMEM}, true, ENOMEM},
                    WriteCase{"ABrokenPipe", {}, EPIPE, {}, true, EPIPE},
                    WriteCase{"ADiskFull", {}, ENOSPC, {}, true, ENOSPC},
                    WriteCase{"InterruptedThenFailing", {EINTR}, EIO, {}, true, EIO},
                    WriteCase{"NotPermitted", {}, EPERM, {}, true, EPERM},
                    // errno still says the last failure: a write that takes nothing is no retry
                    WriteCase{"InterruptedThenTakingNothing", {EINTR}, 0, {}, true, 0, 0},
                    WriteCase{"FullThenTakingNothing", {EAGAIN}, 0, {}, true, 0, 0}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(PosixConsoleTest, AWaitForTheOutputWaitsOnTheOutputToWrite) {
    armWrites(STDOUT_FILENO);
    writes[1].first.errors = {EAGAIN};
    Console console = openedConsole();
    showText(console, "\n");
    flushOutput(console);
    EXPECT_EQ(waits.descriptor, STDOUT_FILENO);
    EXPECT_EQ(waits.events, POLLOUT);
}

// Standard error is written whole through interruptions and short writes, and given up on at
// its first failure.
TEST_F(PosixConsoleTest, AMessageOnStandardErrorIsWrittenWholeOrGivenUp) {
    const std::string message = "rozunda: the input could not be read: ";
    for (const std::size_t most : {SIZE_MAX, std::size_t{5}, std::size_t{1}}) {
        armWrites(STDERR_FILENO, most);
        writes[2].first.errors = {EINTR, EINTR};
        sayOnStandardError(message);
        EXPECT_EQ(writes[2].taken, message) << "at most " << most << " bytes a write";
    }
    for (const int error : {EIO, EPERM}) {
        armWrites(STDERR_FILENO, SIZE_MAX, error);
        sayOnStandardError(message);
        EXPECT_EQ(writes[2].calls, 1)
            << "a standard error failing with " << error << " is tried again";
    }
    // errno still says EINTR: a write that takes nothing is no retry.
    armWrites(STDERR_FILENO, 0);
    writes[2].first.errors = {EINTR};
    sayOnStandardError(message);
    EXPECT_EQ(writes[2].calls, 2) << "a standard error that takes nothing is tried again";
}

// A console opened anew says no failure of an earlier one: a write that takes no byte says so,
// whatever write failed before, and an input that ends says nothing, whatever read failed before.
TEST_F(PosixConsoleTest, AConsoleOpenedAnewHasFailedInNothing) {
    armWrites(STDOUT_FILENO, SIZE_MAX, EPIPE);
    Console brokenPipe = openedConsole();
    showText(brokenPipe, "\n");
    flushOutput(brokenPipe);
    armWrites(STDOUT_FILENO, 0);
    armWrites(STDERR_FILENO);
    Console wroteNothing = openedConsole();
    showText(wroteNothing, "\n");
    closeSystemConsole(wroteNothing);
    EXPECT_EQ(writes[2].taken,
              "rozunda: the output could not be written: no byte could be written\n");

    armWrites(STDOUT_FILENO);
    armInput("", true);
    input.error = EIO;
    Console failedToRead = openedConsole();
    waitForEnter(failedToRead);
    ASSERT_TRUE(inputEnded(failedToRead));
    armWrites(STDERR_FILENO);
    armInput("", true);
    Console ended = openedConsole();
    waitForEnter(ended);
    ASSERT_TRUE(inputEnded(ended));
    closeSystemConsole(ended);
    EXPECT_EQ(writes[2].taken, "") << "the end of input is said as a failure";
}

// What a clear writes: the terminal's escape sequence where the output is a terminal that can
// move its cursor, else the form feed, which a transcript splits its screens at.
struct ClearCase {
    const char* name;
    const char* term;  // TERM, nullptr: unset
    bool terminalOutput;
    std::string_view clear;
};

class ClearSequenceTest : public PosixConsoleTest, public testing::WithParamInterface<ClearCase> {
protected:
    void TearDown() override {
        if (saved) {
            setenv("TERM", saved->c_str(), 1);
        } else {
            unsetenv("TERM");
        }
        PosixConsoleTest::TearDown();
    }
    std::optional<std::string> saved =
        std::getenv("TERM") ? std::optional<std::string>(std::getenv("TERM")) : std::nullopt;
};

TEST_P(ClearSequenceTest, AClearIsWhatTheOutputCanShow) {
    const ClearCase& c = GetParam();
    if (c.term) {
        setenv("TERM", c.term, 1);
    } else {
        unsetenv("TERM");
    }
    terminal[1] = c.terminalOutput;
    EXPECT_EQ(openedConsole().output.clearSequence, c.clear);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearSequenceTest,
    testing::Values(ClearCase{"AnXterm", "xterm-256color", true, "\x1b[H\x1b[2J"},
                    ClearCase{"ATerminalNamedBeforeDumb", "ansi", true, "\x1b[H\x1b[2J"},
                    ClearCase{"NoTermSet", nullptr, true, "\x1b[H\x1b[2J"},
                    ClearCase{"ADumbTerminal", "dumb", true, "\f"},
                    ClearCase{"ATranscript", "xterm-256color", false, "\f"}),
    [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

TEST_F(PosixConsoleTest, WhatIsLeftInTheBufferIsWrittenAtTheClose) {
    armWrites(STDOUT_FILENO);
    Console console = openedConsole();
    showText(console, "ボムをたおした！\n");
    closeSystemConsole(console);
    EXPECT_EQ(writes[1].taken, "ボムをたおした！\n");
}

// Where the game leads the session of its own terminal (a window opened for it alone), an ended
// battle holds its end text until one more Enter; a stopped run, or a shared terminal, does not.
struct ClosingCase {
    const char* name;
    bool terminalInput;
    bool terminalOutput;
    bool sessionLeader;
    int outputFails;  // the output's writes fail with this error, 0: none
    bool inputEnds;   // the input has ended before the close
    bool waits;       // the close reads one more line
};

class ClosingTest : public PosixConsoleTest, public testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingTest, TheEndTextIsHeldOnlyOnATerminalOfItsOwn) {
    const ClosingCase& c = GetParam();
    // One line: the wait at the close, if there is one, reads again to find the end.
    armInput(c.inputEnds ? "" : "\n", true);
    armWrites(STDOUT_FILENO, SIZE_MAX, c.outputFails);
    armWrites(STDERR_FILENO);
    terminal[0] = c.terminalInput;
    terminal[1] = c.terminalOutput;
    sessionLeader = c.sessionLeader;
    Console console = openedConsole();
    showText(console, "ボムをたおした！\n");
    waitForEnter(console);
    const int reads = input.calls;
    closeSystemConsole(console);
    EXPECT_EQ(input.calls > reads, c.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingTest,
    testing::Values(
        ClosingCase{"ATerminalOfItsOwn", true, true, true, 0, false, true},
        ClosingCase{"AShellsTerminal", true, true, false, 0, false, false},
        ClosingCase{"ALeaderWithoutATerminal", false, false, true, 0, false, false},
        ClosingCase{"ALeaderWithItsOutputRedirected", true, false, true, 0, false, false},
        ClosingCase{"ALeaderWithItsInputRedirected", false, true, true, 0, false, false},
        ClosingCase{"ATerminalOfItsOwnThatTookNoOutput", true, true, true, EIO, false, false},
        ClosingCase{"ATerminalOfItsOwnWhoseInputEnded", true, true, true, 0, true, false}),
    [](const testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

}  // namespace

// The stand-ins, in place of the C library's own for this program, the console's calls included.
extern "C" {

ssize_t write(int descriptor, const void* bytes, std::size_t length) {
    if (descriptor < 1 || descriptor > 2 || !writes[descriptor].armed) {
        return systemCall<ssize_t (*)(int, const void*, std::size_t)>("write")(descriptor, bytes,
                                                                               length);
    }
    WritePlan& plan = writes[descriptor];
    if (++plan.calls > callLimit) {
        ADD_FAILURE() << "the console writes to descriptor " << descriptor << " for ever";
        errno = EIO;
        return -1;
    }
    if (failsFirst(plan.first)) return -1;
    if (plan.error != 0) {
        errno = plan.error;
        return -1;
    }
    const std::size_t count = std::min(length, plan.most);
    plan.taken.append(static_cast<const char*>(bytes), count);
    return static_cast<ssize_t>(count);
}

ssize_t read(int descriptor, void* into, std::size_t capacity) {
    if (descriptor != STDIN_FILENO || !input.armed) {
        return systemCall<ssize_t (*)(int, void*, std::size_t)>("read")(descriptor, into, capacity);
    }
    if (++input.calls > callLimit) {
        ADD_FAILURE() << "the console reads the input for ever";
        errno = EIO;
        return -1;
    }
    if (failsFirst(input.first)) return -1;
    if (input.error != 0) {
        errno = input.error;
        return -1;
    }
    if (!input.ready) {
        errno = EAGAIN;
        return -1;
    }
    const std::size_t count = std::min(capacity, input.bytes.size());
    input.bytes.copy(static_cast<char*>(into), count);
    input.bytes.erase(0, count);
    return static_cast<ssize_t>(count);
}

// A wait on an armed stream: a wait with a timeout finds the input not ready, as the system's
// would once its time is up; one that blocks returns once the stream is ready, which it makes the
// input. (GCC takes the C library's note that poll only
// writes the streams it is given as a rule for this definition too, which reads them.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
int poll(pollfd* streams, nfds_t count, int timeout) {
    const bool armed = count == 1 && ((streams[0].fd == STDIN_FILENO && input.armed) ||
                                      (streams[0].fd == STDOUT_FILENO && writes[1].armed));
    if (!armed) return systemCall<int (*)(pollfd*, nfds_t, int)>("poll")(streams, count, timeout);
    waits.descriptor = streams[0].fd;
    waits.events = streams[0].events;
    if (++waits.calls > callLimit) {
        ADD_FAILURE() << "the console waits for ever without blocking";
        input.ready = true;
        waits.first = FirstFailures{};
    }
    if (failsFirst(waits.first)) return -1;
    streams[0].revents = streams[0].events;
    if (streams[0].fd == STDOUT_FILENO) return 1;
    if (timeout >= 0 && !input.ready) return 0;
    input.ready = true;
    return 1;
}

int isatty(int descriptor) noexcept {
    if ((descriptor == STDIN_FILENO || descriptor == STDOUT_FILENO) && terminal[descriptor]) {
        return 1;
    }
    return systemCall<int (*)(int)>("isatty")(descriptor);
}

pid_t getsid(pid_t process) noexcept {
    // Another's session: one that a process started after the game's leads.
    if (process == 0) return sessionLeader ? getpid() : getpid() + 1;
    return systemCall<pid_t (*)(pid_t)>("getsid")(process);
}
}
