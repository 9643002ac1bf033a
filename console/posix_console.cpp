// Linux and macOS: the game's console on file descriptors 0 and 1, UTF-8 as the terminal shows it.
#include <cerrno>

#include <unistd.h>

#include "console/system_console.h"

namespace {

// A read error counts as the end of input: nothing more can come from it.
std::size_t readStandardInput(void*, char* into, std::size_t capacity) {
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, into, capacity);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return 0;
    }
}

// Writes every byte; a failed write drops the rest, and the game goes on.
void writeStandardOutput(void*, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t count = write(STDOUT_FILENO, bytes, length);
        if (count < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes += count;
        length -= static_cast<std::size_t>(count);
    }
}

}  // namespace

void openSystemConsole(Console& console) {
    console.input.source.read = readStandardInput;
    console.output.sink.write = writeStandardOutput;
    // Redirected output keeps the form feed, so a transcript splits into its screens.
    if (isatty(STDOUT_FILENO)) console.output.clearSequence = terminalClear;
}

void closeSystemConsole(Console& console) {
    flushOutput(console);
    if (inputEnded(console) && isatty(STDOUT_FILENO)) writeStandardOutput(nullptr, "\n", 1);
}
