// Telling the story: each screen's text, the prompt to go on, a wait and a clear.
#include "prologue/prologue.h"

#include <iterator>

#include "console/line_input.h"
#include "console/screen_output.h"
#include "prologue/story.h"

namespace {

constexpr std::string_view nextPrompt = "[Enter]で次へ進む";
constexpr std::string_view lineBreak = "\n";

void showScreenTexts(Console& console, const StoryScreen& screen) {
    showText(console, screen.text);
    showText(console, screen.secondText);
}

}  // namespace

void runPrologue(Console& console) {
    const StoryScreen* last = std::end(story) - 1;
    // The first screen follows whatever the console already shows: nothing clears before it.
    for (const StoryScreen* screen = std::begin(story); screen != last; ++screen) {
        showScreenTexts(console, *screen);
        showText(console, nextPrompt);
        waitForEnter(console);
        clearScreen(console);
    }
    // On the last screen the prompt ends its line, and the battle's opening lines follow below.
    showScreenTexts(console, *last);
    showText(console, nextPrompt);
    showText(console, lineBreak);
    waitForEnter(console);
}
