// The built game run as a player runs it: scripts piped in, and once on a pseudo-terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#if __has_include(<pty.h>)
#include <pty.h>
#define ROZUNDA_HAS_PTY 1
#endif

#include "expected_screens.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto runLimit = std::chrono::seconds(10);

struct GameRun {
    std::string output;
    int exitStatus = -1;  // -1 when the game did not exit by itself in time
    Clock::duration took{};
};

// Runs the game with `script` piped to its input, collecting its output until it exits.
GameRun runGame(const std::string& script) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) return {};
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(toGame[0], STDIN_FILENO);
        dup2(fromGame[1], STDOUT_FILENO);
        close(toGame[0]);
        close(toGame[1]);
        close(fromGame[0]);
        close(fromGame[1]);
        execl(ROZUNDA_EXECUTABLE, "rozunda", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    // The script is written as the game reads it, so a long one cannot block both sides.
    fcntl(toGame[1], F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    if (script.empty()) close(toGame[1]);

    GameRun run;
    char buffer[65536];
    for (;;) {
        const auto left = runLimit - (Clock::now() - start);
        if (left <= Clock::duration::zero()) break;
        pollfd fds[2] = {{fromGame[0], POLLIN, 0}, {-1, POLLOUT, 0}};
        if (written < script.size()) fds[1].fd = toGame[1];
        poll(fds, 2,
             static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        if (fds[1].revents & (POLLOUT | POLLERR)) {
            const ssize_t count =
                write(toGame[1], script.data() + written, script.size() - written);
            if (count > 0) written += static_cast<std::size_t>(count);
            if (count < 0 || written == script.size()) {
                close(toGame[1]);
                written = script.size();
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t count = read(fromGame[0], buffer, sizeof buffer);
            if (count <= 0) break;
            run.output.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(fromGame[0]);
    if (written < script.size()) close(toGame[1]);
    // The output has closed; the game should be exiting. Give it what is left of the time.
    int status = 0;
    pid_t exited = waitpid(child, &status, WNOHANG);
    while (exited == 0 && Clock::now() - start < runLimit) {
        usleep(1000);
        exited = waitpid(child, &status, WNOHANG);
    }
    if (exited == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    }
    run.took = Clock::now() - start;
    return run;
}

std::string lines(int count) { return std::string(static_cast<std::size_t>(count), '\n'); }

TEST(EndToEnd, APipedScriptSeesTheExactPrologueAndOpening) {
    const GameRun run = runGame(lines(11));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, expected::prologueAndOpening("\f"));
}

TEST(EndToEnd, AGamePlayedToItsEndExitsWithZero) {
    std::string script = lines(11);
    for (int turn = 0; turn < 500; ++turn) script += "1\n\n\n\n";
    const GameRun run = runGame(script);
    EXPECT_EQ(run.exitStatus, 0);
    const std::string lastScreen = run.output.substr(run.output.rfind('\f') + 1);
    EXPECT_TRUE(lastScreen == "win\n" || lastScreen == "game over\n") << lastScreen;
}

// End of input at each kind of wait ends the run at once, after the texts before that wait.
struct EndOfInput {
    const char* name;
    std::string script;
    std::string lastWords;  // how the output ends
};

// Names the case in test reports instead of dumping its bytes.
void PrintTo(const EndOfInput& testCase, std::ostream* out) { *out << testCase.name; }

const EndOfInput endsOfInput[] = {
    {"AtTheFirstStoryScreen", "", "[Enter]で次へ進む"},
    {"AtTheOpening", lines(10), "ロズンダのMPは100/100\n"},
    {"AtTheMenu", lines(11), "その後[Enter]を押してください"},
    {"AtAPause", lines(11) + "4\n", "[Enter]でを押してください\n"},
    {"AtTheDefendPrompt", lines(11) + "2\n\n\n", "戦闘を続ける場合は[Enter]を押してください"},
    {"AfterAnInvalidEntry", lines(11) + "x", "[Enter]でを押してください\n"},
};

class EndOfInputTest : public testing::TestWithParam<EndOfInput> {};

TEST_P(EndOfInputTest, ExitsWithOnePromptly) {
    const GameRun run = runGame(GetParam().script);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_LT(run.took, std::chrono::seconds(3));
    const std::string& lastWords = GetParam().lastWords;
    ASSERT_GE(run.output.size(), lastWords.size());
    EXPECT_EQ(run.output.substr(run.output.size() - lastWords.size()), lastWords);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOfInputTest, testing::ValuesIn(endsOfInput),
                         [](const testing::TestParamInfo<EndOfInput>& info) {
                             return std::string(info.param.name);
                         });

#ifdef ROZUNDA_HAS_PTY
// Reads from the terminal until `wanted` has appeared or time runs out.
bool readUntil(int terminal, std::string& seen, const std::string& wanted) {
    const Clock::time_point start = Clock::now();
    char buffer[4096];
    while (seen.find(wanted) == std::string::npos) {
        if (Clock::now() - start > runLimit) return false;
        pollfd fd = {terminal, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

TEST(EndToEnd, OnATerminalAClearIsTheTerminalsOwnSequence) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(ROZUNDA_EXECUTABLE, "rozunda", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    EXPECT_TRUE(readUntil(terminal, seen, "[Enter]で次へ進む"));
    ASSERT_EQ(write(terminal, "\n", 1), 1);
    EXPECT_TRUE(readUntil(terminal, seen, "時代は"));
    EXPECT_NE(seen.find("\x1b[H\x1b[2J\x1b[3J時代は"), std::string::npos);
    EXPECT_EQ(seen.find('\f'), std::string::npos);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(terminal);
}
#endif

}  // namespace
