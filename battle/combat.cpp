// Attack, defend and magic: the heroine's action, the monster's answer and the end test.
#include "battle/combat.h"

namespace {

constexpr int heroineDamageRange = 50;
constexpr int monsterDamageRange = 30;
constexpr int spellCostRange = 30;

constexpr std::string_view attackTrace = "case1\n";
constexpr std::string_view defendTrace = "case2\n";
constexpr std::string_view magicTrace = "case3\n";
constexpr std::string_view selectionEcho = "%d";
constexpr std::string_view blankLine = "\n";

constexpr std::string_view attackAction = "プレイヤーの攻撃";
constexpr std::string_view attackDamage = "モンスターに%dのダメージ!!\n";
constexpr std::string_view monsterAttack = "ボムの攻撃!!\n";
constexpr std::string_view monsterDamage = "ロズンダに%dダメージ!!\n";
constexpr std::string_view defendPrompt =
    "(Ctrl+C で終了します。戦闘を続ける場合は[Enter]を押してください";
constexpr std::string_view notEnoughMp = "MPが足りません";
constexpr std::string_view spellAction = "ロズンダは魔法を唱えた";
constexpr std::string_view spellDamage = "ボムに%dダメージ!!\n";
constexpr std::string_view monsterAttackAfterSpell = "ボムの攻撃\n";
constexpr std::string_view monsterDamageAfterSpell = "ロズンダは%dダメージくらった\n";

constexpr std::string_view winText = "win\n";
constexpr std::string_view attackLossText = "game over\n";
constexpr std::string_view defendLossText = "game over \n";
constexpr std::string_view magicLossText = "\ngame over\n";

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

// ボム strikes back after an attack or a spell, even when it has just fallen: the roll, the blow,
// its two lines in the command's own wording, the status and the pause.
void monsterStrikesBack(Console& console, BattleState& state, std::string_view attackText,
                        std::string_view damageText) {
    const int received = roll(console, monsterDamageRange);
    state.playerHp -= received;
    showText(console, attackText);
    showText(console, damageText, {received});
    showStatus(console, state);
    battlePause(console);
}

}  // namespace

bool checkBattleEnd(Console& console, const BattleState& state, std::string_view shownIfWon,
                    std::string_view shownIfLost) {
    if (state.monsterHp <= 0) {
        showText(console, shownIfWon);
        return true;
    }
    if (state.playerHp <= 0) {
        showText(console, shownIfLost);
        return true;
    }
    return false;
}

bool attack(Console& console, BattleState& state, std::int32_t A) {
    showTurnOpening(console, state, attackTrace, A);

    const int damage = roll(console, heroineDamageRange);
    state.monsterHp -= damage;
    showText(console, attackAction);
    showText(console, attackDamage, {damage});
    showText(console, blankLine);
    showStatus(console, state);
    battlePause(console);

    // The win is declared only after ボム's answer.
    monsterStrikesBack(console, state, monsterAttack, monsterDamage);
    return checkBattleEnd(console, state, winText, attackLossText);
}

bool defend(Console& console, BattleState& state, std::int32_t A) {
    showTurnOpening(console, state, defendTrace, A);

    // Defending halves the monster's blow, remainder dropped.
    const int received = roll(console, monsterDamageRange) / 2;
    state.playerHp -= received;
    showText(console, monsterAttack);
    showText(console, monsterDamage, {received});
    showText(console, blankLine);
    showStatus(console, state);
    battlePause(console);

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
    const int damage = roll(console, heroineDamageRange);
    state.monsterHp -= damage;
    showText(console, spellAction);
    showText(console, spellDamage, {damage});
    showStatus(console, state);
    battlePause(console);

    monsterStrikesBack(console, state, monsterAttackAfterSpell, monsterDamageAfterSpell);
    return checkBattleEnd(console, state, winText, magicLossText);
}
