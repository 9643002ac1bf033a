// How the game's console closes, on every platform: what is left written out, a failure said on
// standard error, the open line ended, and the end text held on a console that closes with the
// game. Each platform gives the primitives (platform_console.h).
#include "console/platform/system_console.h"
#include "console/line_input.h"
#include "console/platform/platform_console.h"
#include "console/screen_output.h"

namespace {

// Says on standard error what failed, with the system's reason.
void reportFailure(std::string_view message, std::string_view reason) {
    sayOnStandardError(message);
    sayOnStandardError(reason);
    sayOnStandardError("\n");
}

}  // namespace

// When the battle has ended on a console that closes with the game, the end text stays on the
// screen until one more Enter, so the player can read it before the window goes.
void closeSystemConsole(Console& console) {
    flushOutput(console);
    if (outputFailed(console)) {
        reportFailure(outputFailedMessage, outputFailureReason());
        return;
    }
    if (inputEnded(console)) {
        endOpenLine(console);
        const std::string_view reason = inputFailureReason();
        if (!reason.empty()) reportFailure(inputFailedMessage, reason);
        return;
    }
    if (consoleClosesWithTheGame()) waitForEnter(console);
}
