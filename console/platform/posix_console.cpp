// Linux and macOS: the game's console on file descriptors 0 and 1, UTF-8 as the terminal shows it.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <unistd.h>

#include "console/platform/platform_console.h"
#include "console/platform/system_console.h"
#include "console/screen_output.h"

namespace {

// Why the output failed: the error of the write that failed, or 0 for a write that took nothing.
int outputError = 0;
// Why the input ended, when a read failed rather than found the end: its error, else 0.
int inputError = 0;

// Waits until `descriptor` is ready for `events`. A stream left non-blocking by whoever shares it
// answers EAGAIN when it is not ready; the game waits, as it would on a blocking one. Returns false
// when the wait itself fails.
bool waitUntilReady(int descriptor, short events) {
    for (;;) {
        pollfd stream = {descriptor, events, 0};
        if (poll(&stream, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// A read that fails for good (a folder, a socket, a descriptor not open for reading) ends the
// input as its end does, and keeps why for closeSystemConsole to say.
std::size_t readStandardInput(void*, char* into, std::size_t capacity) {
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, into, capacity);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno == EINTR) continue;
        if (wouldBlock(errno) && waitUntilReady(STDIN_FILENO, POLLIN)) continue;
        inputError = errno;
        return 0;
    }
}

// Writes every byte. Any error but an interruption or a full non-blocking stream is for good; so
// is a write that takes nothing, which trying again could repeat for ever.
bool writeStandardOutput(void*, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t count = write(STDOUT_FILENO, bytes, length);
        if (count > 0) {
            bytes += count;
            length -= static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && wouldBlock(errno) && waitUntilReady(STDOUT_FILENO, POLLOUT)) continue;
        outputError = count < 0 ? errno : 0;
        return false;
    }
    return true;
}

// Whether the terminal was opened for this game alone and closes when it exits. A terminal
// emulator started from the application menu runs the game as the leader of its terminal's
// session; started from a shell, the game has the shell as its session's leader.
bool terminalIsTheGamesAlone() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && getsid(0) == getpid();
}

// A terminal that cannot move its cursor or erase (TERM=dumb: Emacs's shell, some IDE consoles)
// would show the clear's escape sequence as it is.
bool terminalIsDumb() {
    const char* terminal = std::getenv("TERM");
    return terminal != nullptr && std::strcmp(terminal, "dumb") == 0;
}

}  // namespace

void sayOnStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = write(STDERR_FILENO, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void openSystemConsole(Console& console) {
    // A console opened anew has failed in nothing yet: an input that ends says no reason. (An
    // output that fails always says its own.)
    inputError = 0;
    console.input.source.read = readStandardInput;
    console.output.sink.write = writeStandardOutput;
    // Redirected output keeps the form feed, so a transcript splits into its screens; so does a
    // dumb terminal.
    if (isatty(STDOUT_FILENO) && !terminalIsDumb()) console.output.clearSequence = terminalClear;
}

std::string_view outputFailureReason() {
    return outputError != 0 ? std::strerror(outputError) : wroteNothingReason;
}

std::string_view inputFailureReason() { return inputError != 0 ? std::strerror(inputError) : ""; }

// A terminal shows no line break for Ctrl+D.
void endOpenLine(Console&) {
    if (isatty(STDOUT_FILENO)) writeStandardOutput(nullptr, "\n", 1);
}

bool consoleClosesWithTheGame() { return terminalIsTheGamesAlone(); }
