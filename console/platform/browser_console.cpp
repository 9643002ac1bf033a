// The browser: the game's console on the page's screen. A read waits, through Asyncify, for the
// next line the player ends with Enter on the page; a screen goes to the page in one write.
// The two calls to the page are defined in web/console_library.js, which says what the page
// provides for them.
#include "console/platform/platform_console.h"
#include "console/platform/system_console.h"
#include "console/screen_output.h"

extern "C" {
// Waits for the page to hand over input: up to `capacity` bytes of the lines typed so far, or 0
// once the input has ended (Ctrl+D on an empty line).
int readFromPage(char* into, int capacity);
// Hands the screen's bytes, UTF-8, to the page in one call.
void writeToPage(const char* bytes, int length);
}

namespace {

std::size_t readInput(void*, char* into, std::size_t capacity) {
    const int count = readFromPage(into, static_cast<int>(capacity));
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// The page takes every screen it is handed.
bool writeOutput(void*, const char* bytes, std::size_t length) {
    writeToPage(bytes, static_cast<int>(length));
    return true;
}

}  // namespace

// The page starts the game with no argument, so nothing is ever refused there.
void sayOnStandardError(std::string_view) {}

void openSystemConsole(Console& console) {
    console.input.source.read = readInput;
    console.output.sink.write = writeOutput;
    // A clear stays the console's form feed, where the page starts a new screen.
}

// The page takes every screen, and its reads never fail.
std::string_view outputFailureReason() { return {}; }
std::string_view inputFailureReason() { return {}; }

// When input ended, ends the open line, as on a terminal.
void endOpenLine(Console&) { writeOutput(nullptr, "\n", 1); }

// The page stays when the game ends.
bool consoleClosesWithTheGame() { return false; }
