// The story told before the battle, screen by screen.
#pragma once

#include <string_view>

// One story screen: its text, and on the last screen a second text under it.
struct StoryScreen {
    std::string_view text;
    std::string_view secondText;
};

// The monster's appearance, under the last screen's text.
inline constexpr std::string_view monsterAppears = "ボムが現れた!!\n";

inline constexpr StoryScreen story[] = {
    {"ここはレムリース地方のとある町である\n", ""},
    {"時代はムード星歴1800年代\n", ""},
    {"蒸気機関車などがこのファルゼン王国にやっと導入されかけてる時代である\n", ""},
    {"ここはキャンプスチーラム、村人は昔からの風習に従い暮らしている\n", ""},
    {"彼女の名前はロズンダ・メスリ\n", ""},
    {"今日は彼女の成人式だ、クリスタルから光が消え闇が漂うこの時代、彼女の冒険は成人式から始まる\n",
     ""},
    {"今はまだ己の運命を知らぬものだが\n", ""},
    {"森の奥へロズンダは進んでいた\n", ""},
    {"こっちでいいのかな ロズンダはそう独り言をつぶやきながらすすんだ\n", ""},
    {"そこにシャロス・ラバンが現れこういった 成人式の始まりだこいつを倒せるかな\n", monsterAppears},
};
