// The rules a transcript of any game must keep, whatever was typed and whatever was rolled.
#include "transcript_check.h"

#include <cstdint>

#include "expected_screens.h"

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

// A line of the game's, as the parts that make it up: texts of the game that end up on one line.
// A part's closing line break is where the line ends; "%d" stands for a signed decimal number.
struct LinePattern {
    std::string_view parts[2];
    LineKind kind;
};

using namespace expected;

// Every line the game writes, as lines end at a line break or a clear; the most frequent first.
constexpr LinePattern linePatterns[] = {
    {{""}, LineKind::plain},
    {{pausePrompt}, LineKind::plain},
    {{playerHpLine}, LineKind::playerHp},
    {{playerMpLine}, LineKind::playerMp},
    {{monsterHpLine}, LineKind::monsterHp},
    {{storyTexts[0]}, LineKind::plain},
    {{storyTexts[1]}, LineKind::plain},
    {{storyTexts[2]}, LineKind::plain},
    {{storyTexts[3]}, LineKind::plain},
    {{storyTexts[4]}, LineKind::plain},
    {{storyTexts[5]}, LineKind::plain},
    {{storyTexts[6]}, LineKind::plain},
    {{storyTexts[7]}, LineKind::plain},
    {{storyTexts[8]}, LineKind::plain},
    {{storyTexts[9]}, LineKind::plain},
    {{monsterAppears}, LineKind::plain},
    {{nextPrompt}, LineKind::plain},
    {{openingHpLine}, LineKind::openingHp},
    {{openingMpLine}, LineKind::openingMp},
    {{menuLine}, LineKind::plain},
    {{menuPrompt}, LineKind::plain},
    {{invalidSelection}, LineKind::plain},
    {{fleeRefused}, LineKind::plain},
    {{attackTrace}, LineKind::plain},
    {{defendTrace}, LineKind::plain},
    {{magicTrace}, LineKind::plain},
    {{"%d", playerHpLine}, LineKind::echoedPlayerHp},
    {{notEnoughMp, playerHpLine}, LineKind::playerHp},
    {{attackAction, attackDamage}, LineKind::heroineDamage},
    {{spellAction, spellDamage}, LineKind::heroineDamage},
    {{monsterAttack}, LineKind::plain},
    {{monsterAttackAfterSpell}, LineKind::plain},
    {{monsterDamage}, LineKind::monsterDamage},
    {{monsterDamageAfterSpell}, LineKind::monsterDamage},
    {{defendPrompt}, LineKind::plain},
    {{defendPrompt, defendLossText}, LineKind::loss},
    {{winText}, LineKind::win},
    {{attackLossText}, LineKind::loss},
};

// The numbers a line holds in place of its "%d"s; no line has more than three.
struct LineNumbers {
    std::int64_t values[3];
    int count = 0;
};

// Matches the start of the line against one part of a pattern, up to the part's line break,
// collecting its numbers. Returns how many bytes of the line it took, or npos. Compares byte by
// byte: the judge runs on every line of every fuzzed game, and a plain loop is the cheapest way
// there (the fuzzer's runtime hooks every memcmp and memchr).
std::size_t matchPart(std::string_view line, std::string_view part, LineNumbers& numbers) {
    if (!part.empty() && part.back() == '\n') part.remove_suffix(1);
    std::size_t taken = 0;
    std::size_t at = 0;
    while (at < part.size()) {
        if (part[at] == '%' && at + 1 < part.size() && part[at + 1] == 'd') {
            at += 2;
            bool negative = false;
            if (taken < line.size() && line[taken] == '-') {
                negative = true;
                ++taken;
            }
            std::size_t digits = 0;
            std::int64_t value = 0;
            while (taken < line.size() && digits < 12 && line[taken] >= '0' && line[taken] <= '9') {
                value = value * 10 + (line[taken] - '0');
                ++digits;
                ++taken;
            }
            if (digits == 0 || numbers.count == 3) return std::string_view::npos;
            numbers.values[numbers.count++] = negative ? -value : value;
            continue;
        }
        if (taken == line.size() || line[taken] != part[at]) return std::string_view::npos;
        ++taken;
        ++at;
    }
    return taken;
}

// Matches the whole line against the pattern, collecting the numbers in place of each "%d".
bool matches(std::string_view line, const LinePattern& pattern, LineNumbers& numbers) {
    numbers.count = 0;
    for (const std::string_view part : pattern.parts) {
        if (part.data() == nullptr) break;
        const std::size_t taken = matchPart(line, part, numbers);
        if (taken == std::string_view::npos) return false;
        line.remove_prefix(taken);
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

    void take(LineKind kind, const LineNumbers& lineNumbers, std::string_view line) {
        const std::int64_t* numbers = lineNumbers.values;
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
    LineNumbers numbers;
    LineKind lastKind = LineKind::plain;
    std::string_view rest = output;
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\f') ++end;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == rest.size() ? end : end + 1);
        const LinePattern* found = nullptr;
        for (const LinePattern& pattern : linePatterns) {
            if (matches(line, pattern, numbers)) {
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
