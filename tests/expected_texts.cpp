// Hands the tests' expected texts to the tests written in other languages (shell, JavaScript), so
// they spell no text of their own. Usage: rozunda_expected_texts NAME prints one text as it is;
// rozunda_expected_texts --json prints them all as one JSON object.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "expected_screens.h"

namespace {

struct NamedText {
    std::string name;
    std::string text;
};

std::vector<NamedText> namedTexts() {
    using namespace expected;
    std::vector<NamedText> texts = {
        {"monsterAppears", std::string(monsterAppears)},
        {"nextPrompt", std::string(nextPrompt)},
        {"menuLine", std::string(menuLine)},
        {"menuPrompt", std::string(menuPrompt)},
        {"invalidSelection", std::string(invalidSelection)},
        {"pausePrompt", std::string(pausePrompt)},
        {"fleeRefused", std::string(fleeRefused)},
        {"attackTrace", std::string(attackTrace)},
        {"defendTrace", std::string(defendTrace)},
        {"magicTrace", std::string(magicTrace)},
        {"attackAction", std::string(attackAction)},
        {"spellAction", std::string(spellAction)},
        {"monsterAttack", std::string(monsterAttack)},
        {"defendPrompt", std::string(defendPrompt)},
        {"winText", std::string(winText)},
        {"attackLossText", std::string(attackLossText)},
        {"defendLossText", std::string(defendLossText)},
        {"magicLossText", std::string(magicLossText)},
        {"menu", menu},
        {"openingLines", openingLines},
        {"lastStoryScreenWithOpening", lastStoryScreenWithOpening},
        {"firstAttackScreen",
         join({attackTrace, "1"}) + status(100, 100, 100) + "\n" + std::string(pausePrompt)},
        {"invalidSelectionScreen", join({invalidSelection, pausePrompt})},
        {"entersToMenu", std::to_string(entersToMenu)},
    };
    for (int index = 0; index < 10; ++index)
        texts.push_back({"storyText" + std::to_string(index), std::string(storyTexts[index])});
    for (int index = 0; index < 9; ++index)
        texts.push_back({"storyScreen" + std::to_string(index), storyScreen(index)});
    return texts;
}

// Writes the text as a JSON string: the quote, the backslash, the line break and the form feed
// escaped, and the UTF-8 as it is.
void printJsonString(const std::string& text) {
    std::putchar('"');
    for (const char byte : text) {
        if (byte == '"' || byte == '\\') {
            std::putchar('\\');
            std::putchar(byte);
        } else if (byte == '\n') {
            std::fputs("\\n", stdout);
        } else if (byte == '\f') {
            std::fputs("\\f", stdout);
        } else {
            std::putchar(byte);
        }
    }
    std::putchar('"');
}

}  // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: rozunda_expected_texts NAME | --json\n");
        return 2;
    }
    const std::vector<NamedText> texts = namedTexts();
    if (std::strcmp(arguments[1], "--json") == 0) {
        std::putchar('{');
        for (std::size_t index = 0; index < texts.size(); ++index) {
            if (index > 0) std::putchar(',');
            printJsonString(texts[index].name);
            std::putchar(':');
            printJsonString(texts[index].text);
        }
        std::puts("}");
        return 0;
    }
    for (const NamedText& named : texts) {
        if (named.name == arguments[1]) {
            std::fputs(named.text.c_str(), stdout);
            return 0;
        }
    }
    std::fprintf(stderr, "no expected text named %s\n", arguments[1]);
    return 2;
}
