// Building a screen's texts in a buffer and writing them out in one piece at each wait.
#include <charconv>
#include <cstring>

#include "console/screen_output.h"

namespace {

// Hands bytes to the sink; a write that fails for good stops the run.
void writeOut(Console& console, const char* bytes, std::size_t length) {
    if (outputFailed(console)) return;
    const OutputSink& sink = console.output.sink;
    if (!sink.write(sink.context, bytes, length)) console.run = RunState::outputFailed;
}

// Appends bytes to the screen being built. A text is never split between two writes: when it does
// not fit, what is buffered goes out first.
void appendBytes(Console& console, std::string_view bytes) {
    ScreenOutput& output = console.output;
    if (bytes.size() > sizeof output.buffer - output.length) {
        if (output.length > 0) writeOut(console, output.buffer, output.length);
        output.length = 0;
        if (bytes.size() > sizeof output.buffer) {
            writeOut(console, bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(output.buffer + output.length, bytes.data(), bytes.size());
    output.length += bytes.size();
}

void appendNumber(Console& console, std::int32_t value) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    appendBytes(console, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

}  // namespace

void showText(Console& console, std::string_view text, std::initializer_list<std::int32_t> values) {
    if (runStopped(console)) return;
    const std::int32_t* value = values.begin();
    for (;;) {
        const std::size_t placeholder = text.find("%d");
        if (placeholder == std::string_view::npos || value == values.end()) break;
        appendBytes(console, text.substr(0, placeholder));
        appendNumber(console, *value++);
        text.remove_prefix(placeholder + 2);
    }
    appendBytes(console, text);
}

void clearScreen(Console& console) {
    if (runStopped(console)) return;
    appendBytes(console, console.output.clearSequence);
}

void flushOutput(Console& console) {
    ScreenOutput& output = console.output;
    if (output.length == 0) return;
    writeOut(console, output.buffer, output.length);
    output.length = 0;
}
