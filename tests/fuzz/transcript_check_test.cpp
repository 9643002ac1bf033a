// The fuzzer's judge: it must pass a real game and catch each kind of broken transcript.
#include <gtest/gtest.h>

#include "expected_screens.h"
#include "named_cases.h"
#include "transcript_check.h"

namespace {

using named_cases::PrintTo;

// Runs hand-built transcripts through checkTranscript and compares its answer with the one each
// case expects. The texts come from the same expected constants the judge matches against, so a
// case breaks a rule only where its numbers, foreign line or exit status say so.
struct Transcript {
    const char* name;
    std::string output;
    int exitStatus;
    const char* problem;  // how the judge's answer must start; "" when the transcript holds
};

using namespace expected;

// Strings in one file are initialised from top to bottom, so this and status100 must stay above
// the table that copies them.
const std::string opening = join({monsterAppears}) + openingLines + "\f\f";
const std::string status100 = fill(playerMpLine, {100, 100}) + fill(monsterHpLine, {100, 100});

// An attack's action line with the heroine's damage, a blank line, then the status.
std::string attackScreen(int damage, int monsterHp) {
    // The caller keeps the sums right: monsterHp must be the HP before the attack less the damage,
    // as the judge subtracts one from the other.
    return join({attackAction}) + fill(attackDamage, {damage}) + "\n" + status(100, 100, monsterHp);
}

// With at most 49 damage an attack, an honest win takes three: 100 to 51, to 2, to 0. The judge
// stops at the first bad line, so the status100 after a wrong HP line is never reached.
const Transcript transcripts[] = {
    {"EndedByEndOfInput", opening + std::string(menuLine), 1, ""},
    {"WonAfterAnAttack", opening + attackScreen(40, 60) + "\f" + std::string(winText), 0,
     "won with ボム standing"},
    {"WonWithTheMonsterDown",
     opening + attackScreen(49, 51) + "\f" + attackScreen(49, 2) + "\f" + attackScreen(2, 0) +
         "\f" + std::string(winText),
     0, ""},
    {"ADefendLoss",
     opening + join({monsterAttack}) + fill(monsterDamage, {29}) + status(71, 100, 100) + "\f" +
         join({defendPrompt, defendLossText}),
     0, "lost with ロズンダ standing"},
    {"AForeignLine", opening + "ロズンダは逃げた\n", 1, "a line that is none of the game's"},
    {"HpRises", opening + fill(playerHpLine, {101, 100}) + status100, 1, "a value rose"},
    {"DamageDoesNotMatch",
     opening + fill(monsterDamage, {5}) + fill(playerHpLine, {90, 100}) + status100, 1,
     "a value does not match the damage"},
    {"AMaximumChanges", opening + fill(playerHpLine, {100, 99}) + status100, 1,
     "a maximum is not 100"},
    {"BattleOverWithoutEndText", opening + std::string(menuLine), 0,
     "the battle ended without an end text"},
    {"EndTextYetEndedByInput", opening + std::string(winText), 1,
     "an end text was written, yet the run ended by end of input"},
};

class TranscriptCheckTest : public testing::TestWithParam<Transcript> {};

TEST_P(TranscriptCheckTest, JudgesTheTranscript) {
    const std::string problem = checkTranscript(GetParam().output, GetParam().exitStatus);
    const std::string_view named = GetParam().problem;
    if (named.empty()) {
        EXPECT_EQ(problem, "");
    } else {
        // Only the start is compared, as the judge may append the offending line in quotes.
        EXPECT_EQ(problem.substr(0, named.size()), named) << "the judge named: " << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TranscriptCheckTest, testing::ValuesIn(transcripts),
                         named_cases::caseName);

}  // namespace
