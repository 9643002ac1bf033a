// The POSIX console against stand-ins for the system's read, write, poll and isatty, to reach what
// real streams seldom do on demand: a write that takes only part of its bytes or none of them,
// an input that is not ready, and a terminal. The stand-ins answer for the game's standard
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
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "console/line_input.h"
#include "console/platform/system_console.h"
#include "console/screen_output.h"

namespace {

// How many calls a stand-in answers in one test before it calls it a loop that never ends, fails
// the test and breaks the loop with an error.
constexpr int callLimit = 1000;

// What the stand-in does with the writes to one stream: takes at most `most` bytes a call (0:
// none), or fails each with `error`; and what it took.
struct WritePlan {
    bool armed = false;
    std::size_t most = SIZE_MAX;
    int error = 0;
    std::string taken;
    int calls = 0;
};

// The input: answers "not ready" (EAGAIN) until a wait that blocks has made it ready, then gives
// `bytes`, then its end.
struct ReadPlan {
    bool armed = false;
    bool ready = false;
    std::string bytes;
    int polls = 0;
};

WritePlan writes[3];  // by descriptor: 1 the output, 2 standard error
ReadPlan input;
bool terminal = false;  // isatty says the standard streams are a terminal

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
        terminal = false;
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
    EXPECT_EQ(input.polls, 1) << "the wait looked again and again instead of blocking";
}

TEST_F(PosixConsoleTest, TheEndOfInputOnATerminalClosesTheOpenLine) {
    armInput("", true);
    armWrites(STDOUT_FILENO);
    terminal = true;
    Console console = openedConsole();
    showText(console, "[Enter]で次へ進む");
    waitForEnter(console);
    ASSERT_TRUE(inputEnded(console));
    closeSystemConsole(console);
    EXPECT_EQ(writes[1].taken, "[Enter]で次へ進む\n");
}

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
    if (!input.ready) {
        errno = EAGAIN;
        return -1;
    }
    const std::size_t count = std::min(capacity, input.bytes.size());
    input.bytes.copy(static_cast<char*>(into), count);
    input.bytes.erase(0, count);
    return static_cast<ssize_t>(count);
}

// A wait with a timeout of 0 finds nothing ready, as the system's would; one that blocks returns
// once the input is ready, which it makes it. (GCC takes the C library's note that poll only
// writes the streams it is given as a rule for this definition too, which reads them.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
int poll(pollfd* streams, nfds_t count, int timeout) {
    if (!input.armed || count != 1 || streams[0].fd != STDIN_FILENO) {
        return systemCall<int (*)(pollfd*, nfds_t, int)>("poll")(streams, count, timeout);
    }
    if (++input.polls > callLimit) {
        ADD_FAILURE() << "the console waits on the input for ever without blocking";
        input.ready = true;
    }
    if (timeout == 0 && !input.ready) return 0;
    input.ready = true;
    streams[0].revents = POLLIN;
    return 1;
}

int isatty(int descriptor) noexcept {
    if (terminal && (descriptor == STDIN_FILENO || descriptor == STDOUT_FILENO)) return 1;
    return systemCall<int (*)(int)>("isatty")(descriptor);
}
}
