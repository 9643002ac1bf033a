// Attack, defend and magic: the heroine's action, the monster's answer and the end test.
#include "battle/combat.h"

#include "console/line_input.h"
#include "console/rolls.h"
#include "console/screen_output.h"

namespace {

constexpr int heroineDamageRange = 50;
constexpr int monsterDamageRange = 30;
constexpr int spellCostRange = 30;

constexpr std::string_view selectionEcho = "%d";
constexpr std::string_view blankLine = "\n";
constexpr std::string_view winText = "win\n";

// A blow: the roll, the HP it takes, its two lines in its command's wording, the status and the
// pause.
struct Blow {
    int range;                // the damage is the roll modulo this,
    int divisor;              // divided by this (defending halves it, the remainder dropped)
    std::string_view action;  // the blow's first line
    std::string_view damage;  // its second, with the damage for its "%d"
    bool blankLineBeforeStatus;
};

// Deals `blow` to `hp`, one of the state's HP, and shows it with the status.
void strike(Console& console, BattleState& state, std::int32_t& hp, const Blow& blow) {
    const int damage = roll(console, blow.range) / blow.divisor;
    hp -= damage;
    showText(console, blow.action);
    showText(console, blow.damage, {damage});
    if (blow.blankLineBeforeStatus) showText(console, blankLine);
    showStatus(console, state);
    battlePause(console);
}

// The first screen of attack and defend: the trace line, the echoed selection right before the
// first status line, and a blank line before the pause.
void showTurnOpening(Console& console, const BattleState& state, std::string_view trace,
                     std::int32_t A) {
    showText(console, trace);
    showText(console, selectionEcho, {A});
    showStatus(console, state);
    showText(console, blankLine);
    battlePause(console);
}

// The end test after an attack or a spell: the monster's fall is tested first, so a turn in which
// both sides fall is won. Shows the end text and reports true when the battle is over.
bool checkBattleEnd(Console& console, const BattleState& state, std::string_view shownIfLost) {
    if (state.monsterHp <= 0) {
        showText(console, winText);
        return true;
    }
    if (state.playerHp <= 0) {
        showText(console, shownIfLost);
        return true;
    }
    return false;
}

// The attack's texts, and its blow and ボム's answer, which comes even when ボム has just fallen.
constexpr std::string_view attackTrace = "case1\n";
constexpr std::string_view monsterAttack = "ボムの攻撃!!\n";
constexpr std::string_view monsterDamage = "ロズンダに%dダメージ!!\n";
constexpr std::string_view attackLossText = "game over\n";
constexpr Blow attackBlow = {heroineDamageRange, 1, "プレイヤーの攻撃",
                             "モンスターに%dのダメージ!!\n", true};
constexpr Blow answerToAttack = {monsterDamageRange, 1, monsterAttack, monsterDamage, false};

// Defending: ボム's blow, halved, in the same words as its answer to an attack.
constexpr std::string_view defendTrace = "case2\n";
constexpr std::string_view defendPrompt =
    "(Ctrl+C で終了します。戦闘を続ける場合は[Enter]を押してください";
constexpr std::string_view defendLossText = "game over \n";
constexpr Blow defendedBlow = {monsterDamageRange, 2, monsterAttack, monsterDamage, true};

// Magic: the spell's blow and ボム's answer, in words of their own.
constexpr std::string_view magicTrace = "case3\n";
constexpr std::string_view notEnoughMp = "MPが足りません";
constexpr std::string_view magicLossText = "\ngame over\n";
constexpr Blow spellBlow = {heroineDamageRange, 1, "ロズンダは魔法を唱えた", "ボムに%dダメージ!!\n",
                            false};
constexpr Blow answerToSpell = {monsterDamageRange, 1, "ボムの攻撃\n",
                                "ロズンダは%dダメージくらった\n", false};

}  // namespace

bool attack(Console& console, BattleState& state, std::int32_t A) {
    showTurnOpening(console, state, attackTrace, A);
    strike(console, state, state.monsterHp, attackBlow);
    // The win is declared only after ボム's answer.
    strike(console, state, state.playerHp, answerToAttack);
    return checkBattleEnd(console, state, attackLossText);
}

bool defend(Console& console, BattleState& state, std::int32_t A) {
    showTurnOpening(console, state, defendTrace, A);
    strike(console, state, state.playerHp, defendedBlow);

    // The monster cannot fall in a defend turn, so only the heroine is tested.
    showText(console, defendPrompt);
    if (state.playerHp <= 0) {
        showText(console, defendLossText);
        return true;
    }
    waitForEnter(console);
    return false;
}

bool magic(Console& console, BattleState& state, std::int32_t) {
    showText(console, magicTrace);
    showStatus(console, state);
    battlePause(console);

    // Any MP left allows a spell, whatever it then costs; the cost may take MP below zero.
    if (state.playerMp <= 0) {
        showText(console, notEnoughMp);
        showStatus(console, state);
        battlePause(console);
        return false;
    }
    state.playerMp -= roll(console, spellCostRange);
    strike(console, state, state.monsterHp, spellBlow);
    strike(console, state, state.playerHp, answerToSpell);
    return checkBattleEnd(console, state, magicLossText);
}
