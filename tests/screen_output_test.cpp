// Writing texts: placeholders, one write per wait, and silence once input has ended.
#include <gtest/gtest.h>

#include <climits>

#include "scripted_game.h"

namespace {

TEST(ShowText, FillsPlaceholdersInOrderInSignedDecimal) {
    ScriptedGame game("");
    showText(game.console, "ボムのHP:%d/%d\n", {-7, 100});
    showText(game.console, "%d|%d|%d", {0, INT32_MIN, INT32_MAX});
    flushOutput(game.console);
    EXPECT_EQ(game.written(), "ボムのHP:-7/100\n0|-2147483648|2147483647");
}

TEST(ShowText, WritesNothingUntilTheWaitThenOneWriteForTheWholeScreen) {
    ScriptedGame game("\n");
    showText(game.console, "case1\n");
    showText(game.console, "%d", {1});
    clearScreen(game.console);
    showText(game.console, "[Enter]で次へ進む");
    EXPECT_EQ(game.writeCount, 0);
    waitForEnter(game.console);
    EXPECT_EQ(game.writeCount, 1);
    EXPECT_EQ(game.written(), "case1\n1\f[Enter]で次へ進む");
}

TEST(ShowText, TextsLongerThanTheBufferGoOutWholeAndInOrder) {
    ScriptedGame game("");
    const std::string longText(20000, 'a');
    const std::string fillingText(8000, 'b');
    showText(game.console, "start");
    showText(game.console, longText);
    showText(game.console, fillingText);
    showText(game.console, "ロズンダ");  // does not fit after the b's: must not be split
    flushOutput(game.console);
    EXPECT_EQ(game.written(), "start" + longText + fillingText + "ロズンダ");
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

}  // namespace
