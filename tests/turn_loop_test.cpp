// The turn loop: the menu, what each entry selects, and what an invalid entry or flight does.
#include <gtest/gtest.h>

#include "battle/turn_loop.h"
#include "expected_screens.h"
#include "named_cases.h"
#include "scripted_game.h"

namespace {

using named_cases::PrintTo;

using namespace expected;

const std::string& openingScreen = openingLines;

// Plays the battle from its opening on the given script; `script` starts with the opening's Enter.
struct BattleRun {
    // The whole battle plays inside the constructor, so a test only inspects what is left
    // afterwards. The state must be set up before the loop runs on it, and a script that runs out
    // is what stops an unfinished battle.
    explicit BattleRun(std::string_view script, std::vector<std::uint32_t> rolls = {})
        : game(script, std::move(rolls)) {
        setUpBattleState(state);
        runBattle(game.console, state);
    }
    ScriptedGame game;
    BattleState state;
};

// Besides the points still standing at 100, no roll may have been taken, which shows that no
// command got as far as rolling.
void expectUntouched(const BattleRun& run) {
    EXPECT_EQ(run.state.playerHp, 100);
    EXPECT_EQ(run.state.playerMp, 100);
    EXPECT_EQ(run.state.monsterHp, 100);
    EXPECT_EQ(run.game.rolls.used, 0u);
}

TEST(TurnLoop, OpensTheBattleThenShowsTheMenuAfterBothClears) {
    // The single Enter ends the opening's pause, so the menu's own read is the one that finds the
    // end of the input.
    BattleRun run("\n");
    EXPECT_EQ(run.game.written(), openingScreen + "\f\f" + menu);
    EXPECT_EQ(run.state.maxHp, 100);
    EXPECT_EQ(run.state.maxMp, 100);
    EXPECT_TRUE(inputEnded(run.game.console));
}

struct InvalidEntry {
    const char* name;
    const char* line;
};

const InvalidEntry invalidEntries[] = {
    {"Zero", "0"},
    {"Five", "5"},
    {"MinusOne", "-1"},
    {"Twelve", "12"},
    {"Letters", "abc"},
    {"OutOfRange", "99999999999"},
    {"NegativeOutOfRange", "-99999999999"},
};

class InvalidEntryTest : public testing::TestWithParam<InvalidEntry> {};

TEST_P(InvalidEntryTest, IsAnsweredAndTheMenuReturnsWithNothingChanged) {
    // One Enter ends the opening, the next submits the entry and the last ends the pause after the
    // message. The second menu then finds no input and the run stops.
    const std::string script = std::string("\n") + GetParam().line + "\n\n";
    BattleRun run(script);
    EXPECT_EQ(run.game.written(), openingScreen + "\f\f" + menu + "\f" +
                                      join({invalidSelection, pausePrompt}) + "\f\f" + menu);
    expectUntouched(run);
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidEntryTest, testing::ValuesIn(invalidEntries),
                         named_cases::caseName);

TEST(TurnLoop, LettersAreInvalidAfterValidTurnsToo) {
    BattleRun run("\n1\n\n\n\nxyz\n\n", {5, 5});
    const std::vector<std::string> screens = run.game.screens();
    // The two clears after the message leave an empty screen between them, so the last three
    // screens are the message, an empty one and the menu.
    EXPECT_EQ(screens[screens.size() - 3], join({invalidSelection, pausePrompt}));
    EXPECT_EQ(screens.back(), menu);
    EXPECT_EQ(run.game.rolls.used, 2u);
}

TEST(TurnLoop, FleeingIsRefusedEveryTimeAndChangesNothing) {
    BattleRun run("\n4\n\n4\n\n4\n\n");
    const std::string refusal = join({fleeRefused, pausePrompt});
    EXPECT_EQ(run.game.written(), openingScreen + "\f\f" + menu + "\f" + refusal + "\f\f" + menu +
                                      "\f" + refusal + "\f\f" + menu + "\f" + refusal + "\f\f" +
                                      menu);
    expectUntouched(run);
}

// Which command an entry selects, told by the trace line of the screen after the menu.
struct Selection {
    const char* name;
    const char* script;
    std::string_view firstLine;  // with its line break
};

// Each script runs out inside the selected command, since only its first line matters. In "a2" no
// Enter precedes the entry: the letter ends the opening's pause and the 2 is left for the menu.
const Selection selections[] = {
    {"SpaceThenThreeSelectsMagic", "\n 3\n", magicTrace},
    {"EmptyLinesKeepTheMenuWaiting", "\n\n\n\n1\n", attackTrace},
    {"LetterAndTwoAtTheOpeningsPauseSelectDefendAtOnce", "a2\n", defendTrace},
    {"PlusFourFlees", "\n+4\n", fleeRefused},
};

class SelectionTest : public testing::TestWithParam<Selection> {};

TEST_P(SelectionTest, RunsTheCommandOfThatNumber) {
    BattleRun run(GetParam().script);
    const std::vector<std::string> screens = run.game.screens();
    ASSERT_GE(screens.size(), 4u);
    EXPECT_EQ(screens[2], menu);
    // The +1 keeps the line break. Without any break, npos + 1 wraps to 0 and the empty result
    // fails the comparison.
    EXPECT_EQ(screens[3].substr(0, screens[3].find('\n') + 1), GetParam().firstLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionTest, testing::ValuesIn(selections),
                         named_cases::caseName);

TEST(TurnLoop, LettersAfterTheSelectionAreDiscardedAtTheCommandsFirstPause) {
    // "ab" must not end the defend's first pause: the three lines after it play its three waits.
    BattleRun run("\n2ab\n\n\n\n", {0});
    const std::vector<std::string> screens = run.game.screens();
    // The opening, the empty screen between its two clears and the menu are screens 0 to 2, the
    // defend fills 3 to 5, and the menu returns as 6.
    ASSERT_EQ(screens.size(), 7u);
    EXPECT_EQ(screens[3].substr(0, 7), join({defendTrace, "2"}));
    EXPECT_EQ(screens[5], defendPrompt);
    EXPECT_EQ(screens[6], menu);
}

TEST(TurnLoop, EndsWhenACommandEndsTheBattle) {
    // Three attacks, each taking its entry line, three Enters and two rolls.
    BattleRun run("\n1\n\n\n\n1\n\n\n\n1\n\n\n\n", {49, 0, 49, 0, 49, 0});
    EXPECT_EQ(run.game.screens().back(), winText);
    // The loop returned without asking for another entry, unlike the runs that stop because their
    // script is used up.
    EXPECT_FALSE(inputEnded(run.game.console));
    EXPECT_EQ(run.game.rolls.used, 6u);
}

}  // namespace
