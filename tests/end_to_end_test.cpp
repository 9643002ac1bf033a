// The built game run as a player runs it: scripts piped in, and once on a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "program_run_posix.h"
#endif

#include "expected_screens.h"
#include "named_cases.h"
#include "program_run.h"

namespace {

using named_cases::PrintTo;

using Clock = std::chrono::steady_clock;

using expected::enters;
using expected::entersToMenu;
using expected::join;

TEST(EndToEnd, APipedScriptSeesTheExactPrologueAndOpening) {
    const ProgramRun run = runGame(enters(entersToMenu));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, asRedirectedText(expected::prologueAndOpening("\f")));
}

TEST(EndToEnd, AGamePlayedToItsEndExitsWithZero) {
    std::string script = enters(entersToMenu);
    for (int turn = 0; turn < 500; ++turn) script += "1\n\n\n\n";
    const ProgramRun run = runGame(script);
    EXPECT_EQ(run.exitStatus, 0);
    const std::string lastScreen = run.output.substr(run.output.rfind('\f') + 1);
    EXPECT_TRUE(lastScreen == asRedirectedText(std::string(expected::winText)) ||
                lastScreen == asRedirectedText(std::string(expected::attackLossText)))
        << lastScreen;
}

// With nobody left to read its output, the game ends by itself at once, however much input is
// still to come: on Windows, whose pipes have no SIGPIPE, with status 2; elsewhere by SIGPIPE.
TEST(EndToEnd, TheGameEndsWhenItsReaderGoes) {
    std::string script = enters(entersToMenu);
    for (int turn = 0; turn < 5000; ++turn) script += "4\n\n";
    const ProgramRun run = runGame(script, OutputReader::gone);
    EXPECT_LT(run.took, runLimit) << "the game had to be killed";
#ifdef _WIN32
    EXPECT_EQ(run.exitStatus, 2);
#else
    EXPECT_EQ(run.signal, SIGPIPE);
#endif
}

// End of input at each kind of wait ends the run at once, after the texts before that wait.
struct EndOfInput {
    const char* name;
    std::string script;
    std::string lastWords;  // how the output ends
};

const EndOfInput endsOfInput[] = {
    {"AtTheFirstStoryScreen", "", expected::storyScreen(0)},
    {"AtTheOpening", enters(entersToMenu - 1), expected::lastStoryScreenWithOpening},
    {"AtTheMenu", enters(entersToMenu), expected::menu},
    {"AtAPause", enters(entersToMenu) + "4\n",
     join({expected::fleeRefused, expected::pausePrompt})},
    {"AtTheDefendPrompt", enters(entersToMenu) + "2\n\n\n", std::string(expected::defendPrompt)},
    {"AfterAnInvalidEntry", enters(entersToMenu) + "x",
     join({expected::invalidSelection, expected::pausePrompt})},
    {"AfterASignWithNoDigit", enters(entersToMenu) + "-",
     join({expected::invalidSelection, expected::pausePrompt})},
};

class EndOfInputTest : public testing::TestWithParam<EndOfInput> {};

TEST_P(EndOfInputTest, ExitsWithOnePromptly) {
    const ProgramRun run = runGame(GetParam().script);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_LT(run.took, std::chrono::seconds(5)) << "no prompt end";
    const std::string lastWords = asRedirectedText(GetParam().lastWords);
    ASSERT_GE(run.output.size(), lastWords.size());
    EXPECT_EQ(run.output.substr(run.output.size() - lastWords.size()), lastWords);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOfInputTest, testing::ValuesIn(endsOfInput),
                         named_cases::caseName);

#ifndef _WIN32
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

// The terminal's type, as TERM names it, and what a clear must write there: the terminal's own
// sequence, or on a dumb terminal, which would show that sequence as it is, the form feed that
// redirected output has.
struct TerminalType {
    const char* name;
    const char* term;
    const char* clear;
};

const TerminalType terminalTypes[] = {
    {"AnXterm", "xterm-256color", "\x1b[H\x1b[2J"},
    {"ADumbTerminal", "dumb", "\f"},
};

// TERM set for the games this test starts, and put back as it was.
struct TermSetting {
    explicit TermSetting(const char* term) {
        if (const char* before = std::getenv("TERM")) saved = before;
        setenv("TERM", term, 1);
    }
    ~TermSetting() {
        if (saved) {
            setenv("TERM", saved->c_str(), 1);
        } else {
            unsetenv("TERM");
        }
    }
    TermSetting(const TermSetting&) = delete;
    TermSetting& operator=(const TermSetting&) = delete;

    std::optional<std::string> saved;  // none when TERM was not set
};

class TerminalTest : public testing::TestWithParam<TerminalType> {};

TEST_P(TerminalTest, AClearIsWhatTheTerminalShows) {
    const TerminalType& type = GetParam();
    const TermSetting term(type.term);
    // The game is killed and reaped when `game` goes, whichever assertion stops the test.
    StartedGame game;
    GameStreams streams;
    streams.input.kind = StreamKind::terminal;
    streams.output.kind = StreamKind::terminal;
    ASSERT_TRUE(startGame(game, streams));
    const int terminal = game.terminal;
    std::string seen;
    // The terminal writes each line break as CR LF, so the texts are looked for without theirs.
    const std::string_view secondText = expected::storyTexts[1];
    const std::string secondLine(secondText.substr(0, secondText.size() - 1));
    EXPECT_TRUE(readUntil(terminal, seen, std::string(expected::nextPrompt)));
    ASSERT_EQ(write(terminal, "\n", 1), 1);
    EXPECT_TRUE(readUntil(terminal, seen, secondLine));
    EXPECT_NE(seen.find(type.clear + secondLine), std::string::npos);
    EXPECT_EQ(seen.find("\x1b[3J"), std::string::npos) << "the scrollback must stay";
    // The one kind of clear and no other: no form feed on an xterm, no escape on a dumb terminal.
    const char other = std::string_view(type.clear) == "\f" ? '\x1b' : '\f';
    EXPECT_EQ(seen.find(other), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalTest, testing::ValuesIn(terminalTypes),
                         named_cases::caseName);
#endif

}  // namespace
