// The story before the battle: its ten screens, each opened by one line.
#include <gtest/gtest.h>

#include "battle/game.h"
#include "expected_screens.h"
#include "prologue/prologue.h"
#include "scripted_game.h"

namespace {

TEST(Prologue, ShowsTheTenScreensAndOpensTheBattleOnTheLast) {
    // The script holds nothing beyond the Enters that lead to the menu, so the run ends there for
    // want of input.
    ScriptedGame game(expected::enters(expected::entersToMenu));
    EXPECT_EQ(playGame(game.console), inputEndedStatus);
    EXPECT_EQ(game.written(), expected::prologueAndOpening("\f"));
}

TEST(Prologue, ALineOfSeveralCharactersAdvancesOneScreenOnly) {
    ScriptedGame game("xyz\nxyz\n");
    runPrologue(game.console);
    // Two lines give three screens: one shown before the first read, then one for each line. Were
    // characters counted instead, "xyz" alone would advance three.
    const std::vector<std::string> screens = game.screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0], expected::storyScreen(0));
    EXPECT_EQ(screens[1], expected::storyScreen(1));
    EXPECT_EQ(screens[2], expected::storyScreen(2));
    EXPECT_TRUE(inputEnded(game.console));
}

}  // namespace
