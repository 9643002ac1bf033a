// The whole run, from the first screen to its exit status.
#include <gtest/gtest.h>

#include "battle/game.h"
#include "expected_screens.h"
#include "scripted_game.h"

namespace {

// Plays whole games from a script of typed lines and a list of rolls, then checks the exit status
// and the last screen. Three attacks are needed here, since two take 98 of 100 HP at the most.
TEST(Game, PlayedToItsEndExitsWithZero) {
    std::string script = expected::enters(expected::entersToMenu);
    for (int turn = 0; turn < 3; ++turn) script += "1\n\n\n\n";
    ScriptedGame game(script, {49, 0, 49, 0, 49, 0});
    EXPECT_EQ(playGame(game.console), battleEndedStatus);
    EXPECT_EQ(game.screens().back(), expected::winText);
}

// The end text is the last write: one that fails there is the run's failure too, however well
// all before it went.
TEST(Game, AFailedWriteOfTheEndTextExitsWithTwo) {
    std::string script = expected::enters(expected::entersToMenu);
    for (int turn = 0; turn < 3; ++turn) script += "1\n\n\n\n";
    ScriptedGame whole(script, {49, 0, 49, 0, 49, 0});
    ASSERT_EQ(playGame(whole.console), battleEndedStatus);
    ScriptedGame failing(script, {49, 0, 49, 0, 49, 0});
    failing.recorded.writesBeforeFailure = whole.recorded.writes - 1;
    EXPECT_EQ(playGame(failing.console), outputFailedStatus);
    EXPECT_EQ(failing.recorded.writes, whole.recorded.writes);
}

TEST(Game, EndOfInputDuringATurnExitsWithOneAndWritesNothingAfterTheWait) {
    const std::string script = expected::enters(expected::entersToMenu) + "1\n";
    // The line break after the 1 belongs to the selection, so the pause already meets the end of
    // input.
    ScriptedGame game(script, {49, 49, 49});
    EXPECT_EQ(playGame(game.console), inputEndedStatus);
    EXPECT_EQ(game.screens().back(), expected::join({expected::attackTrace, "1"}) +
                                         expected::status(100, 100, 100) +
                                         expected::join({"\n", expected::pausePrompt}));
}

}  // namespace
