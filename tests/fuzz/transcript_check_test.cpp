// The fuzzer's judge: it must pass a real game and catch each kind of broken transcript.
#include <gtest/gtest.h>

#include "expected_screens.h"
#include "named_cases.h"
#include "transcript_check.h"

namespace {

using named_cases::PrintTo;

struct Transcript {
    const char* name;
    std::string output;
    int exitStatus;
    bool holds;
};

using namespace expected;

const std::string opening = join({monsterAppears}) + openingLines + "\f\f";
const std::string status100 = fill(playerMpLine, {100, 100}) + fill(monsterHpLine, {100, 100});

// An attack's action line with the heroine's damage, a blank line, then the status.
std::string attackScreen(int damage, int monsterHp) {
    return join({attackAction}) + fill(attackDamage, {damage}) + "\n" + status(100, 100, monsterHp);
}

const Transcript transcripts[] = {
    {"EndedByEndOfInput", opening + std::string(menuLine), 1, true},
    {"WonAfterAnAttack", opening + attackScreen(40, 60) + "\f" + std::string(winText), 0, false},
    {"WonWithTheMonsterDown",
     opening + attackScreen(49, 51) + "\f" + attackScreen(49, 2) + "\f" + attackScreen(2, 0) +
         "\f" + std::string(winText),
     0, true},
    {"ADefendLoss",
     opening + join({monsterAttack}) + fill(monsterDamage, {29}) + status(71, 100, 100) + "\f" +
         join({defendPrompt, defendLossText}),
     0, false},
    {"AForeignLine", opening + "ロズンダは逃げた\n", 1, false},
    {"HpRises", opening + fill(playerHpLine, {101, 100}) + status100, 1, false},
    {"DamageDoesNotMatch",
     opening + fill(monsterDamage, {5}) + fill(playerHpLine, {90, 100}) + status100, 1, false},
    {"AMaximumChanges", opening + fill(playerHpLine, {100, 99}) + status100, 1, false},
    {"BattleOverWithoutEndText", opening + std::string(menuLine), 0, false},
    {"EndTextYetEndedByInput", opening + std::string(winText), 1, false},
};

class TranscriptCheckTest : public testing::TestWithParam<Transcript> {};

TEST_P(TranscriptCheckTest, JudgesTheTranscript) {
    const std::string problem = checkTranscript(GetParam().output, GetParam().exitStatus);
    EXPECT_EQ(problem.empty(), GetParam().holds) << problem;
}

INSTANTIATE_TEST_SUITE_P(Cases, TranscriptCheckTest, testing::ValuesIn(transcripts),
                         named_cases::caseName);

}  // namespace
