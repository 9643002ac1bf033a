// The game's screens as a player sees them, spelled out for comparing with what was written.
#pragma once

#include <string>

namespace expected {

inline const std::string pausePrompt = "[Enter]でを押してください\n";
inline const std::string menu =
    "①通常攻撃②防御③魔法④逃げる\n選択したい番号を数字で1文字入力しその後[Enter]を押してください";

inline std::string status(int playerHp, int playerMp, int monsterHp) {
    return "ロズンダのHP:" + std::to_string(playerHp) +
           "/100\nロズンダのMP:" + std::to_string(playerMp) +
           "/100\nボムのHP:" + std::to_string(monsterHp) + "/100\n";
}

// The nine story screens that end with the prompt on the same line.
inline const std::string storyScreens[9] = {
    "ここはレムリース地方のとある町である\n[Enter]で次へ進む",
    "時代はムード星歴1800年代\n[Enter]で次へ進む",
    "蒸気機関車などがこのファルゼン王国にやっと導入されかけてる時代である\n[Enter]で次へ進む",
    "ここはキャンプスチーラム、村人は昔からの風習に従い暮らしている\n[Enter]で次へ進む",
    "彼女の名前はロズンダ・メスリ\n[Enter]で次へ進む",
    "今日は彼女の成人式だ、クリスタルから光が消え闇が漂うこの時代、彼女の冒険は成人式から始まる\n[Enter]で次へ進む",
    "今はまだ己の運命を知らぬものだが\n[Enter]で次へ進む",
    "森の奥へロズンダは進んでいた\n[Enter]で次へ進む",
    "こっちでいいのかな ロズンダはそう独り言をつぶやきながらすすんだ\n[Enter]で次へ進む",
};

// The last story screen with the battle's opening lines under it.
inline const std::string lastStoryScreenWithOpening =
    "そこにシャロス・ラバンが現れこういった 成人式の始まりだこいつを倒せるかな\n"
    "ボムが現れた!!\n"
    "[Enter]で次へ進む\n"
    "ロズンダのHPは100/100\n"
    "ロズンダのMPは100/100\n";

// Everything written from the start up to the first menu, screens separated by clears.
inline std::string prologueAndOpening(const std::string& clear) {
    std::string transcript;
    for (const std::string& screen : storyScreens) transcript += screen + clear;
    // The opening's clear and the menu's own clear both happen.
    return transcript + lastStoryScreenWithOpening + clear + clear + menu;
}

}  // namespace expected
