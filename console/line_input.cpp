// Reading the player's input: the wait for Enter and the number typed at the menu.
#include <climits>

#include "console/line_input.h"
#include "console/screen_output.h"

namespace {

// What peekByte gives once the source has nothing more: no byte's value (those are 0 to 255).
constexpr int endOfInput = -1;

// The next pending byte, fetching more from the source when none is left; endOfInput once the
// source has nothing more.
int peekByte(LineInput& input) {
    if (input.start == input.end) {
        if (input.sourceEnded) return endOfInput;
        input.start = 0;
        input.end = input.source.read(input.source.context, input.pending, sizeof input.pending);
        if (input.end == 0) {
            input.sourceEnded = true;
            return endOfInput;
        }
    }
    input.lineStarted = true;
    return static_cast<unsigned char>(input.pending[input.start]);
}

// Hands out the byte that peekByte showed; a line break means the next byte starts a fresh line.
void consumeByte(LineInput& input) {
    input.lineStarted = input.pending[input.start] != '\n';
    ++input.start;
}

bool isWhiteSpace(int byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}

bool isDigit(int byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

void waitForEnter(Console& console) {
    flushOutput(console);
    if (runStopped(console)) return;
    LineInput& input = console.input;
    // The rest of a line that an earlier read started, such as the line break after the number
    // typed at the menu, never counts as this wait's Enter.
    while (input.lineStarted && peekByte(input) != endOfInput) consumeByte(input);
    if (peekByte(input) == endOfInput) {
        console.run = RunState::inputEnded;
        return;
    }
    consumeByte(input);
}

std::optional<std::int32_t> readNumber(Console& console) {
    flushOutput(console);
    if (runStopped(console)) return std::nullopt;
    LineInput& input = console.input;
    int byte = peekByte(input);
    while (isWhiteSpace(byte)) {
        consumeByte(input);
        byte = peekByte(input);
    }
    // Only white space and then the end of input ends the run here. A sign read before the end is
    // an entry that is no number, answered like a letter; a number on the last line still counts.
    if (byte == endOfInput) {
        console.run = RunState::inputEnded;
        return std::nullopt;
    }
    bool negative = false;
    if (byte == '+' || byte == '-') {
        negative = byte == '-';
        consumeByte(input);
        byte = peekByte(input);
    }
    if (!isDigit(byte)) return std::nullopt;

    // The magnitude stops growing once it is past every 32-bit value, however many digits follow.
    constexpr std::int64_t tooLarge = std::int64_t{INT32_MAX} + 2;
    std::int64_t magnitude = 0;
    while (isDigit(byte)) {
        if (magnitude < tooLarge) magnitude = magnitude * 10 + (byte - '0');
        consumeByte(input);
        byte = peekByte(input);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}
