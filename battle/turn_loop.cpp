// The turn loop: shows the menu, reads the selection and runs the command of that number.
#include "battle/turn_loop.h"

#include <cstdint>

#include "battle/combat.h"
#include "console/line_input.h"
#include "console/screen_output.h"

namespace {

constexpr std::string_view menuLine = "①通常攻撃②防御③魔法④逃げる\n";
constexpr std::string_view menuPrompt =
    "選択したい番号を数字で1文字入力しその後[Enter]を押してください";
constexpr std::string_view invalidSelection = "選択しを正しく入力してください\n";
constexpr std::string_view fleeRefused = "重要な戦いだ逃げれはしない\n";

// Fleeing never succeeds; nothing is rolled and the monster does not act.
bool flee(Console& console, BattleState&, std::int32_t) {
    showText(console, fleeRefused);
    battlePause(console);
    return false;
}

// A command plays one turn and reports whether the battle is over.
using Command = bool (*)(Console&, BattleState&, std::int32_t A);

// The menu's commands; selection n runs commands[n - 1].
constexpr Command commands[] = {attack, defend, magic, flee};
constexpr std::int32_t commandCount = sizeof commands / sizeof commands[0];

}  // namespace

void runBattle(Console& console, BattleState& state) {
    openBattle(console, state);
    std::int32_t A = 0;  // the last selection read; kept until the next one is read
    for (;;) {
        clearScreen(console);
        showText(console, menuLine);
        showText(console, menuPrompt);
        const std::optional<std::int32_t> selection = readNumber(console);
        if (runStopped(console)) return;
        if (selection) A = *selection;
        clearScreen(console);
        if (!selection || A < 1 || A > commandCount) {
            showText(console, invalidSelection);
            battlePause(console);
        } else if (commands[A - 1](console, state, A)) {
            return;
        }
        if (runStopped(console)) return;
    }
}
