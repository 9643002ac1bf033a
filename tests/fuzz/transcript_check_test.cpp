// The fuzzer's judge: it must pass a real game and catch each kind of broken transcript.
#include <gtest/gtest.h>

#include "transcript_check.h"

namespace {

struct Transcript {
    const char* name;
    std::string output;
    int exitStatus;
    bool holds;
};

void PrintTo(const Transcript& transcript, std::ostream* out) { *out << transcript.name; }

const std::string opening = "ボムが現れた!!\nロズンダのHPは100/100\nロズンダのMPは100/100\n\f\f";
const std::string status100 = "ロズンダのMP:100/100\nボムのHP:100/100\n";

const Transcript transcripts[] = {
    {"EndedByEndOfInput", opening + "①通常攻撃②防御③魔法④逃げる\n", 1, true},
    {"WonAfterAnAttack",
     opening + "プレイヤーの攻撃モンスターに40のダメージ!!\n\nロズンダのHP:100/100\n"
               "ロズンダのMP:100/100\nボムのHP:60/100\n\fwin\n",
     0, false},
    {"WonWithTheMonsterDown",
     opening +
         "プレイヤーの攻撃モンスターに49のダメージ!!\n\nロズンダのHP:100/100\n"
         "ロズンダのMP:100/100\nボムのHP:51/100\n\fプレイヤーの攻撃モンスターに49のダメージ!!\n"
         "ロズンダのHP:100/100\nロズンダのMP:100/100\nボムのHP:2/100\n\fプレイヤーの攻撃"
         "モンスターに2のダメージ!!\nロズンダのHP:100/100\nロズンダのMP:100/100\n"
         "ボムのHP:0/100\n\fwin\n",
     0, true},
    {"AForeignLine", opening + "ロズンダは逃げた\n", 1, false},
    {"HpRises", opening + "ロズンダのHP:101/100\n" + status100, 1, false},
    {"DamageDoesNotMatch", opening + "ロズンダに5ダメージ!!\nロズンダのHP:90/100\n" + status100, 1,
     false},
    {"AMaximumChanges", opening + "ロズンダのHP:100/99\n" + status100, 1, false},
    {"BattleOverWithoutEndText", opening + "①通常攻撃②防御③魔法④逃げる\n", 0, false},
    {"EndTextYetEndedByInput", opening + "win\n", 1, false},
};

class TranscriptCheckTest : public testing::TestWithParam<Transcript> {};

TEST_P(TranscriptCheckTest, JudgesTheTranscript) {
    const std::string problem = checkTranscript(GetParam().output, GetParam().exitStatus);
    EXPECT_EQ(problem.empty(), GetParam().holds) << problem;
}

INSTANTIATE_TEST_SUITE_P(Cases, TranscriptCheckTest, testing::ValuesIn(transcripts),
                         [](const testing::TestParamInfo<Transcript>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
