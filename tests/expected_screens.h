// The game's texts and screens as a player sees them, spelled out once for every test and for the
// fuzzer's judge, independently of the game's own spelling.
#pragma once

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace expected {

// The texts, each exactly as the game writes it; "%d" stands for a number (see fill).
inline constexpr std::string_view storyTexts[10] = {
    "ここはレムリース地方のとある町である\n",
    "時代はムード星歴1800年代\n",
    "蒸気機関車などがこのファルゼン王国にやっと導入されかけてる時代である\n",
    "ここはキャンプスチーラム、村人は昔からの風習に従い暮らしている\n",
    "彼女の名前はロズンダ・メスリ\n",
    "今日は彼女の成人式だ、クリスタルから光が消え闇が漂うこの時代、彼女の冒険は成人式から始まる\n",
    "今はまだ己の運命を知らぬものだが\n",
    "森の奥へロズンダは進んでいた\n",
    "こっちでいいのかな ロズンダはそう独り言をつぶやきながらすすんだ\n",
    "そこにシャロス・ラバンが現れこういった 成人式の始まりだこいつを倒せるかな\n",
};
inline constexpr std::string_view monsterAppears = "ボムが現れた!!\n";
inline constexpr std::string_view nextPrompt = "[Enter]で次へ進む";
inline constexpr std::string_view openingHpLine = "ロズンダのHPは%d/%d\n";
inline constexpr std::string_view openingMpLine = "ロズンダのMPは%d/%d\n";
inline constexpr std::string_view menuLine = "①通常攻撃②防御③魔法④逃げる\n";
inline constexpr std::string_view menuPrompt =
    "選択したい番号を数字で1文字入力しその後[Enter]を押してください";
inline constexpr std::string_view invalidSelection = "選択しを正しく入力してください\n";
inline constexpr std::string_view pausePrompt = "[Enter]でを押してください\n";
inline constexpr std::string_view fleeRefused = "重要な戦いだ逃げれはしない\n";
inline constexpr std::string_view attackTrace = "case1\n";
inline constexpr std::string_view defendTrace = "case2\n";
inline constexpr std::string_view magicTrace = "case3\n";
inline constexpr std::string_view playerHpLine = "ロズンダのHP:%d/%d\n";
inline constexpr std::string_view playerMpLine = "ロズンダのMP:%d/%d\n";
inline constexpr std::string_view monsterHpLine = "ボムのHP:%d/%d\n";
inline constexpr std::string_view attackAction = "プレイヤーの攻撃";
inline constexpr std::string_view attackDamage = "モンスターに%dのダメージ!!\n";
inline constexpr std::string_view spellAction = "ロズンダは魔法を唱えた";
inline constexpr std::string_view spellDamage = "ボムに%dダメージ!!\n";
inline constexpr std::string_view notEnoughMp = "MPが足りません";
inline constexpr std::string_view monsterAttack = "ボムの攻撃!!\n";
inline constexpr std::string_view monsterDamage = "ロズンダに%dダメージ!!\n";
inline constexpr std::string_view monsterAttackAfterSpell = "ボムの攻撃\n";
inline constexpr std::string_view monsterDamageAfterSpell = "ロズンダは%dダメージくらった\n";
inline constexpr std::string_view defendPrompt =
    "(Ctrl+C で終了します。戦闘を続ける場合は[Enter]を押してください";
inline constexpr std::string_view winText = "win\n";
inline constexpr std::string_view attackLossText = "game over\n";
inline constexpr std::string_view defendLossText = "game over \n";
inline constexpr std::string_view magicLossText = "\ngame over\n";

// The Enters that take a player from the first story screen to the battle's first menu: one for
// each of the story screens and one for the opening.
inline constexpr int entersToMenu = static_cast<int>(std::size(storyTexts)) + 1;

// A text with each "%d" replaced, in order, by the next value in signed decimal.
inline std::string fill(std::string_view text, std::initializer_list<int> values) {
    std::string filled;
    const int* value = values.begin();
    for (std::size_t at = text.find("%d"); at != std::string_view::npos && value != values.end();
         at = text.find("%d")) {
        filled.append(text.substr(0, at)).append(std::to_string(*value++));
        text.remove_prefix(at + 2);
    }
    return filled.append(text);
}

// Concatenates texts.
inline std::string join(std::initializer_list<std::string_view> texts) {
    std::string joined;
    for (const std::string_view text : texts) joined.append(text);
    return joined;
}

// The three status lines, over maxima of 100.
inline std::string status(int playerHp, int playerMp, int monsterHp) {
    return fill(playerHpLine, {playerHp, 100}) + fill(playerMpLine, {playerMp, 100}) +
           fill(monsterHpLine, {monsterHp, 100});
}

inline const std::string menu = join({menuLine, menuPrompt});
inline const std::string openingLines =
    fill(openingHpLine, {100, 100}) + fill(openingMpLine, {100, 100});

// Story screen `index` (0 to 8) of the nine that end with the prompt on the same line.
inline std::string storyScreen(int index) { return join({storyTexts[index], nextPrompt}); }

// The last story screen with the battle's opening lines under it.
inline const std::string lastStoryScreenWithOpening =
    join({storyTexts[9], monsterAppears, nextPrompt, "\n"}) + openingLines;

// Everything written from the start up to the first menu, screens separated by clears.
inline std::string prologueAndOpening(const std::string& clear) {
    std::string transcript;
    for (int index = 0; index < 9; ++index) transcript += storyScreen(index) + clear;
    // The opening's clear and the menu's own clear both happen.
    return transcript + lastStoryScreenWithOpening + clear + clear + menu;
}

// A script of `count` Enters.
inline std::string enters(int count) { return std::string(static_cast<std::size_t>(count), '\n'); }

}  // namespace expected
