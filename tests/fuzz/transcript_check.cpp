// The rules a transcript of any game must keep, whatever was typed and whatever was rolled.
#include "transcript_check.h"

#include <cstdint>
#include <vector>

namespace {

// What a line is, where that matters for the numbers on it.
enum class LineKind {
    plain,
    openingHp,
    openingMp,
    echoedPlayerHp,  // the echoed selection, then the heroine's HP
    playerHp,
    playerMp,
    monsterHp,
    heroineDamage,  // damage dealt to ボム, 0 to 49
    monsterDamage,  // damage dealt to ロズンダ, 0 to 29
    win,
    loss,
};

struct LinePattern {
    std::string_view pattern;  // "%d" stands for a signed decimal number
    LineKind kind;
};

// Every line the game writes, as lines end at a line break or a clear.
constexpr LinePattern linePatterns[] = {
    {"ここはレムリース地方のとある町である", LineKind::plain},
    {"時代はムード星歴1800年代", LineKind::plain},
    {"蒸気機関車などがこのファルゼン王国にやっと導入されかけてる時代である", LineKind::plain},
    {"ここはキャンプスチーラム、村人は昔からの風習に従い暮らしている", LineKind::plain},
    {"彼女の名前はロズンダ・メスリ", LineKind::plain},
    {"今日は彼女の成人式だ、クリスタルから光が消え闇が漂うこの時代、彼女の冒険は成人式から始まる",
     LineKind::plain},
    {"今はまだ己の運命を知らぬものだが", LineKind::plain},
    {"森の奥へロズンダは進んでいた", LineKind::plain},
    {"こっちでいいのかな ロズンダはそう独り言をつぶやきながらすすんだ", LineKind::plain},
    {"そこにシャロス・ラバンが現れこういった 成人式の始まりだこいつを倒せるかな", LineKind::plain},
    {"ボムが現れた!!", LineKind::plain},
    {"[Enter]で次へ進む", LineKind::plain},
    {"ロズンダのHPは%d/%d", LineKind::openingHp},
    {"ロズンダのMPは%d/%d", LineKind::openingMp},
    {"①通常攻撃②防御③魔法④逃げる", LineKind::plain},
    {"選択したい番号を数字で1文字入力しその後[Enter]を押してください", LineKind::plain},
    {"選択しを正しく入力してください", LineKind::plain},
    {"[Enter]でを押してください", LineKind::plain},
    {"重要な戦いだ逃げれはしない", LineKind::plain},
    {"case1", LineKind::plain},
    {"case2", LineKind::plain},
    {"case3", LineKind::plain},
    {"%dロズンダのHP:%d/%d", LineKind::echoedPlayerHp},
    {"ロズンダのHP:%d/%d", LineKind::playerHp},
    {"MPが足りませんロズンダのHP:%d/%d", LineKind::playerHp},
    {"ロズンダのMP:%d/%d", LineKind::playerMp},
    {"ボムのHP:%d/%d", LineKind::monsterHp},
    {"プレイヤーの攻撃モンスターに%dのダメージ!!", LineKind::heroineDamage},
    {"ロズンダは魔法を唱えたボムに%dダメージ!!", LineKind::heroineDamage},
    {"ボムの攻撃!!", LineKind::plain},
    {"ボムの攻撃", LineKind::plain},
    {"ロズンダに%dダメージ!!", LineKind::monsterDamage},
    {"ロズンダは%dダメージくらった", LineKind::monsterDamage},
    {"(Ctrl+C で終了します。戦闘を続ける場合は[Enter]を押してください", LineKind::plain},
    {"(Ctrl+C で終了します。戦闘を続ける場合は[Enter]を押してくださいgame over ", LineKind::loss},
    {"win", LineKind::win},
    {"game over", LineKind::loss},
    {"", LineKind::plain},
};

// Matches the whole line against the pattern, collecting the numbers in place of each "%d".
bool matches(std::string_view line, std::string_view pattern, std::vector<std::int64_t>& numbers) {
    numbers.clear();
    while (!pattern.empty()) {
        if (pattern.substr(0, 2) == "%d") {
            pattern.remove_prefix(2);
            bool negative = false;
            if (!line.empty() && line.front() == '-') {
                negative = true;
                line.remove_prefix(1);
            }
            std::size_t digits = 0;
            std::int64_t value = 0;
            while (digits < line.size() && digits < 12 && line[digits] >= '0' &&
                   line[digits] <= '9') {
                value = value * 10 + (line[digits] - '0');
                ++digits;
            }
            if (digits == 0) return false;
            line.remove_prefix(digits);
            numbers.push_back(negative ? -value : value);
            continue;
        }
        if (line.empty() || line.front() != pattern.front()) return false;
        line.remove_prefix(1);
        pattern.remove_prefix(1);
    }
    return line.empty();
}

// Follows the numbers through the transcript, line by line.
struct Tracker {
    std::int64_t playerHp = 100;
    std::int64_t playerMp = 100;
    std::int64_t monsterHp = 100;
    std::int64_t pendingMonsterDamage = 0;  // shown, not yet seen in ボム's HP line
    std::int64_t pendingPlayerDamage = 0;   // shown, not yet seen in ロズンダ's HP line
    std::string problem;

    void fail(std::string_view what, std::string_view line) {
        if (problem.empty()) problem = std::string(what) + ": \"" + std::string(line) + "\"";
    }

    // A status value must fall by exactly the damage shown since it was last shown, never rise,
    // and be shown over the maximum of 100.
    void status(std::int64_t& current, std::int64_t shown, std::int64_t maximum,
                std::int64_t& pendingDamage, std::string_view line) {
        if (maximum != 100) fail("a maximum is not 100", line);
        if (shown > current) fail("a value rose", line);
        if (shown != current - pendingDamage) fail("a value does not match the damage", line);
        current = shown;
        pendingDamage = 0;
    }

    void take(LineKind kind, const std::vector<std::int64_t>& numbers, std::string_view line) {
        switch (kind) {
            case LineKind::openingHp:
            case LineKind::openingMp:
                if (numbers[0] != 100 || numbers[1] != 100) fail("the opening is not 100", line);
                break;
            case LineKind::echoedPlayerHp:
                if (numbers[0] != 1 && numbers[0] != 2) fail("the echoed selection", line);
                status(playerHp, numbers[1], numbers[2], pendingPlayerDamage, line);
                break;
            case LineKind::playerHp:
                status(playerHp, numbers[0], numbers[1], pendingPlayerDamage, line);
                break;
            case LineKind::playerMp:
                // A spell's cost is not shown: MP may only fall, by 29 at the most.
                if (numbers[1] != 100) fail("a maximum is not 100", line);
                if (numbers[0] > playerMp) fail("a value rose", line);
                if (playerMp - numbers[0] > 29) fail("a spell cost more than 29", line);
                playerMp = numbers[0];
                break;
            case LineKind::monsterHp:
                status(monsterHp, numbers[0], numbers[1], pendingMonsterDamage, line);
                break;
            case LineKind::heroineDamage:
                if (numbers[0] < 0 || numbers[0] > 49) fail("damage out of range", line);
                pendingMonsterDamage = numbers[0];
                break;
            case LineKind::monsterDamage:
                if (numbers[0] < 0 || numbers[0] > 29) fail("damage out of range", line);
                pendingPlayerDamage = numbers[0];
                break;
            default:
                break;
        }
    }
};

}  // namespace

std::string checkTranscript(std::string_view output, int exitStatus) {
    Tracker tracker;
    std::vector<std::int64_t> numbers;
    LineKind lastKind = LineKind::plain;
    std::string_view rest = output;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\n\f");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const LinePattern* found = nullptr;
        for (const LinePattern& pattern : linePatterns) {
            if (matches(line, pattern.pattern, numbers)) {
                found = &pattern;
                break;
            }
        }
        if (found == nullptr)
            return "a line that is none of the game's: \"" + std::string(line) + "\"";
        if (!line.empty()) lastKind = found->kind;
        tracker.take(found->kind, numbers, line);
        if (!tracker.problem.empty()) return tracker.problem;
    }

    const bool endedWithEndText = (lastKind == LineKind::win || lastKind == LineKind::loss) &&
                                  !output.empty() && output.back() == '\n';
    if (exitStatus == 0) {
        if (!endedWithEndText)
            return "the battle ended without an end text as the last thing written";
        if (lastKind == LineKind::win && tracker.monsterHp > 0) return "won with ボム standing";
        if (lastKind == LineKind::loss && tracker.playerHp > 0)
            return "lost with ロズンダ standing";
    } else if (exitStatus == 1) {
        if (endedWithEndText) return "an end text was written, yet the run ended by end of input";
    } else {
        return "exit status " + std::to_string(exitStatus);
    }
    return "";
}
