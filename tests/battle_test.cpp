// The fighting commands, each played as a whole scripted turn and compared byte for byte.
#include <gtest/gtest.h>

#include "battle/combat.h"
#include "console/line_input.h"
#include "expected_screens.h"
#include "named_cases.h"
#include "scripted_game.h"

namespace {

using named_cases::PrintTo;

using namespace expected;

// Both maxima are fixed at 100 while the current numbers are free, so a case can start at any HP
// or MP, and expectState can check that a command leaves the maxima alone.
BattleState battleAt(int playerHp, int playerMp, int monsterHp) {
    BattleState state;
    state.playerHp = playerHp;
    state.playerMp = playerMp;
    state.monsterHp = monsterHp;
    state.maxHp = 100;
    state.maxMp = 100;
    return state;
}

// The maxima are compared with the 100 that battleAt sets, so this only suits states built there.
// EXPECT rather than ASSERT lets one run report each number that is wrong.
void expectState(const BattleState& state, int playerHp, int playerMp, int monsterHp) {
    EXPECT_EQ(state.playerHp, playerHp);
    EXPECT_EQ(state.playerMp, playerMp);
    EXPECT_EQ(state.monsterHp, monsterHp);
    EXPECT_EQ(state.maxHp, 100);
    EXPECT_EQ(state.maxMp, 100);
}

// The rolls are used in order: 10 is the heroine's hit (monster 100 to 90), 7 the monster's reply
// (player 100 to 93). Each of the three lines answers one pause.
TEST(Attack, PlaysItsThreeScreens) {
    ScriptedGame game("\n\n\n", {10, 7});
    BattleState state = battleAt(100, 100, 100);
    EXPECT_FALSE(attack(game.console, state, 1));
    // The status is expected three times, with the numbers as they stand at that moment: untouched
    // before the first roll, 90 for the monster after the hit, then 93 for the player after the
    // reply.
    EXPECT_EQ(game.written(),
              join({attackTrace, "1"}) + status(100, 100, 100) + join({"\n", pausePrompt, "\f"}) +
                  join({attackAction}) + fill(attackDamage, {10}) + "\n" + status(100, 100, 90) +
                  join({pausePrompt, "\f", monsterAttack}) + fill(monsterDamage, {7}) +
                  status(93, 100, 90) + join({pausePrompt, "\f"}));
    expectState(state, 93, 100, 90);
    EXPECT_FALSE(inputEnded(game.console));
}

// Defending makes a single roll, the monster's, and halves it with the remainder dropped: 29 takes
// 14, leaving 86. Two pauses and the closing prompt account for the three lines, and no clear
// follows that prompt.
TEST(Defend, PlaysItsScreensAndWaitsAtTheCtrlCPrompt) {
    ScriptedGame game("\n\n\n", {29});
    BattleState state = battleAt(100, 100, 100);
    EXPECT_FALSE(defend(game.console, state, 2));
    EXPECT_EQ(game.written(), join({defendTrace, "2"}) + status(100, 100, 100) +
                                  join({"\n", pausePrompt, "\f", monsterAttack}) +
                                  fill(monsterDamage, {14}) + "\n" + status(86, 100, 100) +
                                  join({pausePrompt, "\f", defendPrompt}));
    EXPECT_EQ(game.rolls.used, 1u);
    EXPECT_FALSE(inputEnded(game.console)) << "the prompt takes the third line";
    waitForEnter(game.console);
    EXPECT_TRUE(inputEnded(game.console)) << "the prompt took more than its line";
}

// A spell takes three rolls in this order: its MP cost (100 - 20 = 80), its damage (100 - 30 =
// 70), then the monster's hit (100 - 5 = 95). Swapping any two would change these numbers.
TEST(Magic, PlaysItsThreeScreensWithoutEchoingTheSelection) {
    ScriptedGame game("\n\n\n", {20, 30, 5});
    BattleState state = battleAt(100, 100, 100);
    EXPECT_FALSE(magic(game.console, state, 3));
    EXPECT_EQ(game.written(), join({magicTrace}) + status(100, 100, 100) +
                                  join({pausePrompt, "\f", spellAction}) + fill(spellDamage, {30}) +
                                  status(100, 80, 70) +
                                  join({pausePrompt, "\f", monsterAttackAfterSpell}) +
                                  fill(monsterDamageAfterSpell, {5}) + status(95, 80, 70) +
                                  join({pausePrompt, "\f"}));
}

// MP is tested before the cost is rolled, so 5 MP is enough to cast and a cost of 20 leaves -15.
// The cast uses three of the five lines and the refusal the other two.
TEST(Magic, CostMayTakeMpBelowZeroAndThenEverySpellIsRefused) {
    ScriptedGame game("\n\n\n\n\n", {20, 0, 0});
    BattleState state = battleAt(100, 5, 100);
    EXPECT_FALSE(magic(game.console, state, 3));
    expectState(state, 100, -15, 100);
    EXPECT_NE(game.written().find(fill(playerMpLine, {-15, 100})), std::string::npos);

    game.written();
    // The first turn's text is dropped so that the comparison below covers the refused turn alone.
    game.output.clear();
    EXPECT_FALSE(magic(game.console, state, 3));
    EXPECT_EQ(game.written(), join({magicTrace}) + status(100, -15, 100) +
                                  join({pausePrompt, "\f", notEnoughMp}) + status(100, -15, 100) +
                                  join({pausePrompt, "\f"}));
    // The count is still the three rolls of the first cast. The monster does not strike after a
    // refusal either, so HP stays at 100.
    EXPECT_EQ(game.rolls.used, 3u) << "a refused spell rolls nothing";
    expectState(state, 100, -15, 100);
}

// How a turn ends: what it does to the numbers, and whether and how it ends the battle.
struct TurnEnd {
    const char* name;
    bool (*command)(Console&, BattleState&, std::int32_t);
    BattleState start;
    // Raw generator values, before roll() reduces them, in the order the command asks for them. An
    // attack's 49 counts in full but 50 becomes 0; the monster's 29 counts in full but 30 becomes
    // 0.
    std::vector<std::uint32_t> rolls;
    BattleState after;
    bool over;
    std::string lastScreen;  // what follows the turn's last clear
};

// Must stay above turnEnds: objects in one file are initialised in order, and the table copies
// this string while it is being built.
const std::string afterDefend{defendPrompt};

// The cases pin the edges: 1 HP still stands, exactly 0 has fallen. The monster's reply lands even
// when it has just been beaten, and a win goes before a loss: from 3 HP against 5, rolls of 10 and
// 29 give -26 and -5, and the battle is won.
const TurnEnd turnEnds[] = {
    {"AttackGoesOn", attack, battleAt(100, 100, 100), {30, 12}, battleAt(88, 100, 70), false, ""},
    {"AttackRollOfZero",
     attack,
     battleAt(100, 100, 100),
     {0, 0},
     battleAt(100, 100, 100),
     false,
     ""},
    {"AttackRollsAreReducedModulo",
     attack,
     battleAt(100, 100, 100),
     {50, 30},
     battleAt(100, 100, 100),
     false,
     ""},
    {"AttackWins",
     attack,
     battleAt(100, 100, 5),
     {5, 3},
     battleAt(97, 100, 0),
     true,
     std::string(winText)},
    {"AttackLoses",
     attack,
     battleAt(10, 100, 100),
     {49, 29},
     battleAt(-19, 100, 51),
     true,
     std::string(attackLossText)},
    {"AttackLeavesBomuStandingAtOne",
     attack,
     battleAt(100, 100, 11),
     {10, 0},
     battleAt(100, 100, 1),
     false,
     ""},
    {"AttackLeavesTheHeroineStandingAtOne",
     attack,
     battleAt(30, 100, 100),
     {0, 29},
     battleAt(1, 100, 100),
     false,
     ""},
    {"AttackLosesAtExactlyZero",
     attack,
     battleAt(29, 100, 100),
     {0, 29},
     battleAt(0, 100, 100),
     true,
     std::string(attackLossText)},
    {"AttackWinsWhenBothFall",
     attack,
     battleAt(3, 100, 5),
     {10, 29},
     battleAt(-26, 100, -5),
     true,
     std::string(winText)},
    {"DefendRollOfOneTakesNothing",
     defend,
     battleAt(100, 100, 100),
     {1},
     battleAt(100, 100, 100),
     false,
     afterDefend},
    {"DefendRollOf29Takes14",
     defend,
     battleAt(100, 100, 100),
     {29},
     battleAt(86, 100, 100),
     false,
     afterDefend},
    {"DefendLeavesTheHeroineStandingAtOne",
     defend,
     battleAt(15, 100, 100),
     {28},
     battleAt(1, 100, 100),
     false,
     afterDefend},
    {"DefendLosesOnThePromptsLine",
     defend,
     battleAt(14, 100, 100),
     {28},
     battleAt(0, 100, 100),
     true,
     afterDefend + std::string(defendLossText)},
    {"DefendLosesBelowZero",
     defend,
     battleAt(10, 100, 100),
     {29},
     battleAt(-4, 100, 100),
     true,
     afterDefend + std::string(defendLossText)},
    {"MagicWins",
     magic,
     battleAt(50, 100, 40),
     {10, 45, 29},
     battleAt(21, 90, -5),
     true,
     std::string(winText)},
    {"MagicLosesWithABlankLineFirst",
     magic,
     battleAt(20, 100, 100),
     {1, 2, 25},
     battleAt(-5, 99, 98),
     true,
     std::string(magicLossText)},
    {"MagicWinsWhenBothFall",
     magic,
     battleAt(1, 1, 1),
     {29, 1, 1},
     battleAt(0, -28, 0),
     true,
     std::string(winText)},
    {"MagicLosesAtExactlyZero",
     magic,
     battleAt(29, 100, 100),
     {0, 0, 29},
     battleAt(0, 100, 100),
     true,
     std::string(magicLossText)},
    {"MagicAtZeroMpIsRefusedAndRollsNothing",
     magic,
     battleAt(100, 0, 100),
     {},
     battleAt(100, 0, 100),
     false,
     ""},
    {"MagicCostRollsAreReducedModulo",
     magic,
     battleAt(100, 100, 100),
     {30, 0, 0},
     battleAt(100, 100, 100),
     false,
     ""},
    {"MagicWithOneMpLeftIsCast",
     magic,
     battleAt(100, 1, 100),
     {0, 10, 10},
     battleAt(90, 1, 90),
     false,
     ""},
};

class TurnEndTest : public testing::TestWithParam<TurnEnd> {};

TEST_P(TurnEndTest, ChangesTheNumbersAndEndsAsItShould) {
    const TurnEnd& turn = GetParam();
    // Four lines are one more than the three waits a whole turn takes in the tests above.
    ScriptedGame game("\n\n\n\n", turn.rolls);
    BattleState state = turn.start;
    // The selection is 1 for every command; it shows only in a turn's first screen, which is not
    // compared here.
    EXPECT_EQ(turn.command(game.console, state, 1), turn.over);
    expectState(state, turn.after.playerHp, turn.after.playerMp, turn.after.monsterHp);
    // Equality catches both a roll too many and a scripted roll left unused.
    EXPECT_EQ(game.rolls.used, turn.rolls.size());
    EXPECT_EQ(game.screens().back(), turn.lastScreen);
}

// The generated names must be unique and hold only letters, digits and underscores, or GoogleTest
// rejects the suite.
INSTANTIATE_TEST_SUITE_P(Cases, TurnEndTest, testing::ValuesIn(turnEnds), named_cases::caseName);

TEST(Attack, ShowsARollOfZeroOnOneLine) {
    ScriptedGame game("\n\n\n", {0, 0});
    BattleState state = battleAt(100, 100, 100);
    attack(game.console, state, 1);
    // Screen 1 is the one after the first clear. The cut keeps the line break; with no break at
    // all, npos + 1 wraps to 0 and the empty result fails the comparison.
    EXPECT_EQ(game.screens()[1].substr(0, game.screens()[1].find('\n') + 1),
              join({attackAction}) + fill(attackDamage, {0}));
}

}  // namespace
