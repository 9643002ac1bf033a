// Writing texts: placeholders, one write per wait, and silence once input has ended or a write
// has failed.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/game.h"
#include "console/line_input.h"
#include "console/screen_output.h"
#include "expected_screens.h"
#include "scripted_game.h"

namespace {

TEST(ShowText, FillsPlaceholdersInOrderInSignedDecimal) {
    ScriptedGame game("");
    showText(game.console, expected::monsterHpLine, {-7, 100});
    showText(game.console, "%d|%d|%d", {0, INT32_MIN, INT32_MAX});
    flushOutput(game.console);
    EXPECT_EQ(game.written(),
              expected::fill(expected::monsterHpLine, {-7, 100}) + "0|-2147483648|2147483647");
}

// Placeholders and values that do not pair up: what is left of either is left alone.
TEST(ShowText, PlaceholdersAndValuesLeftOverStayAsTheyAre) {
    ScriptedGame game("");
    showText(game.console, "%d and %d", {7});
    showText(game.console, "|no placeholder", {5});
    flushOutput(game.console);
    EXPECT_EQ(game.written(), "7 and %d|no placeholder");
}

// The one write per wait at the buffer's edges: the texts shown (each of that many bytes, a
// letter a text), the writes made by the last of them, and by the wait after it.
struct BufferEdge {
    const char* name;
    std::vector<std::size_t> texts;
    std::size_t writesBeforeTheWait;
    std::size_t writesAfterTheWait;
};

constexpr std::size_t bufferSize = sizeof ScreenOutput{}.buffer;

const BufferEdge bufferEdges[] = {
    {"ATextThatExactlyFillsWhatIsLeft", {100, bufferSize - 100}, 0, 1},
    {"OneByteMoreThanWhatIsLeft", {100, bufferSize - 99}, 1, 2},
    {"ATextAsLongAsTheBuffer", {bufferSize}, 0, 1},
    {"AByteThenATextAsLongAsTheBuffer", {1, bufferSize}, 1, 2},
    {"ATextLongerThanTheBuffer", {bufferSize + 1}, 1, 1},
    {"AByteThenATextLongerThanTheBuffer", {1, bufferSize + 1}, 2, 2},
    {"NothingShown", {}, 0, 0},
};

class BufferEdgeTest : public testing::TestWithParam<BufferEdge> {};

TEST_P(BufferEdgeTest, WritesEachTextWholeAndOnlyWhenItMust) {
    const BufferEdge& edge = GetParam();
    ScriptedGame game("\n");
    std::string shown;
    for (std::size_t index = 0; index < edge.texts.size(); ++index) {
        const std::string text(edge.texts[index], static_cast<char>('a' + index));
        showText(game.console, text);
        shown += text;
    }
    EXPECT_EQ(game.recorded.writes, edge.writesBeforeTheWait);
    waitForEnter(game.console);
    EXPECT_EQ(game.recorded.writes, edge.writesAfterTheWait);
    EXPECT_EQ(game.written(), shown);
}

INSTANTIATE_TEST_SUITE_P(Edges, BufferEdgeTest, testing::ValuesIn(bufferEdges),
                         [](const testing::TestParamInfo<BufferEdge>& info) {
                             return std::string(info.param.name);
                         });

// After a write has failed, nothing more is handed to the output, however the texts go.
TEST(ShowText, NothingIsWrittenAfterAFailedWrite) {
    ScriptedGame game("");
    game.recorded.writesBeforeFailure = 0;
    showText(game.console, "x");
    showText(game.console, std::string(bufferSize + 1, 'y'));  // "x" goes first, and fails
    flushOutput(game.console);
    EXPECT_TRUE(outputFailed(game.console));
    EXPECT_EQ(game.recorded.writes, 1u);
}

TEST(ShowText, WritesNothingUntilTheWaitThenOneWriteForTheWholeScreen) {
    ScriptedGame game("\n");
    showText(game.console, expected::attackTrace);
    showText(game.console, "%d", {1});
    clearScreen(game.console);
    showText(game.console, expected::nextPrompt);
    EXPECT_EQ(game.recorded.writes, 0u);
    waitForEnter(game.console);
    EXPECT_EQ(game.recorded.writes, 1u);
    EXPECT_EQ(game.written(), expected::join({expected::attackTrace, "1\f", expected::nextPrompt}));
}

TEST(ShowText, TextsLongerThanTheBufferGoOutWholeAndInOrder) {
    ScriptedGame game("");
    const std::string longText(20000, 'a');
    const std::string fillingText(8000, 'b');
    showText(game.console, "start");
    showText(game.console, longText);
    showText(game.console, fillingText);
    const std::string_view japanese = expected::storyTexts[4];
    showText(game.console, japanese);  // does not fit after the b's: must not be split
    flushOutput(game.console);
    EXPECT_EQ(game.written(), "start" + longText + fillingText + std::string(japanese));
}

TEST(ShowText, AFailedWriteOfATextLongerThanTheBufferStopsWhatFollows) {
    ScriptedGame game("\n\n");
    game.recorded.writesBeforeFailure = 1;
    showText(game.console, "start");
    showText(game.console, std::string(20000, 'a'));  // "start" goes first, then this fails
    showText(game.console, "after");
    waitForEnter(game.console);
    EXPECT_TRUE(outputFailed(game.console));
    EXPECT_EQ(game.recorded.writes, 2u);
    EXPECT_EQ(game.written(), "start");
    EXPECT_EQ(game.input.position, 0u) << "a failed output reads no more input";
}

TEST(ShowText, NothingIsWrittenOnceInputHasEnded) {
    ScriptedGame game("");
    showText(game.console, "shown before the wait");
    waitForEnter(game.console);
    ASSERT_TRUE(inputEnded(game.console));
    showText(game.console, "after");
    clearScreen(game.console);
    waitForEnter(game.console);
    flushOutput(game.console);
    EXPECT_EQ(game.written(), "shown before the wait");
}

// A write that fails for good ends the run at once with status 2, wherever it comes: no later
// write is tried and no more input is read, however much is left of the script; and when the
// failed write is the menu's on a script that ends there, the failure still counts over the end.
TEST(ShowText, AFailedWriteEndsTheRunAtOnce) {
    const std::string toTheMenu = expected::enters(expected::entersToMenu);
    std::string flights = toTheMenu;
    for (int turn = 0; turn < 100; ++turn) flights += "4\n\n";
    const std::pair<const std::string&, std::size_t> failures[] = {
        {flights, 0},
        {flights, 1},
        {flights, 12},
        {flights, 40},
        {toTheMenu, std::size_t{expected::entersToMenu}}};
    for (const auto& [script, writesBeforeFailure] : failures) {
        ScriptedGame game(script, {}, 1);
        game.recorded.writesBeforeFailure = writesBeforeFailure;
        EXPECT_EQ(playGame(game.console), outputFailedStatus)
            << writesBeforeFailure << " writes before the failure";
        EXPECT_TRUE(outputFailed(game.console));
        EXPECT_EQ(game.recorded.writes, writesBeforeFailure + 1);
        if (script.size() > toTheMenu.size()) {
            EXPECT_LT(game.input.position, script.size()) << "the rest of the script is not read";
        }
    }
}

}  // namespace
