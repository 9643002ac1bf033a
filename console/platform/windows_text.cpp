// Windows: converting console lines to UTF-8 and the game's UTF-8 to console or redirected text.
#define WIN32_LEAN_AND_MEAN
#include "console/platform/windows_text.h"

#include <windows.h>

namespace {

constexpr UINT shiftJisCodePage = 932;

}  // namespace

// One UTF-16 unit makes at most three UTF-8 bytes, and a surrogate pair makes four from two units,
// so 3072 bytes of room allow 1024 units.
std::size_t consoleUnitsFitting(std::size_t capacity) { return capacity / 3; }

std::size_t readConsoleText(const ConsoleReader& reader, char* into, std::size_t capacity) {
    wchar_t wide[textPieceUnits + 1];
    // One unit is kept back for the second half of a character that the read cuts.
    std::size_t wanted = consoleUnitsFitting(capacity);
    if (wanted > textPieceUnits) wanted = textPieceUnits;
    if (wanted > 1) --wanted;
    // Room for fewer than three bytes gives 0 without touching the console, which the caller sees
    // as the end of input.
    if (wanted == 0) return 0;
    std::size_t count = 0;
    do {
        if (!reader.read(reader.context, wide, wanted, count)) return 0;
    } while (count == 0);
    // The loop above ends only with count at 1 or more, so count - 1 is a valid index here.
    if (IS_HIGH_SURROGATE(wide[count - 1])) {
        std::size_t more = 0;
        if (reader.read(reader.context, wide + count, 1, more)) count += more;
    }
    return consoleLineToUtf8(wide, count, into, capacity);
}

std::size_t consoleLineToUtf8(const wchar_t* line, std::size_t length, char* into,
                              std::size_t capacity) {
    // The length is tested first, so an empty line is never indexed.
    if (length == 0 || line[0] == endOfInputKey) return 0;
    const int written = WideCharToMultiByte(CP_UTF8, 0, line, static_cast<int>(length), into,
                                            static_cast<int>(capacity), nullptr, nullptr);
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::size_t wholeCharacterPiece(const char* bytes, std::size_t length, std::size_t limit) {
    if (length <= limit) return length;
    // With limit 5 and the bytes 61 E3 81 82 E3 81 84, byte 5 is 81, a continuation, so take drops
    // to 4, where E3 starts the next character. Stopping at 1 keeps a caller's loop moving forward
    // even on malformed bytes.
    std::size_t take = limit;
    // Back off while the first byte left over continues a character (10xxxxxx).
    while (take > 1 && (static_cast<unsigned char>(bytes[take]) & 0xC0) == 0x80) --take;
    return take;
}

std::size_t utf8ToWide(const char* bytes, std::size_t length, wchar_t* into, std::size_t capacity) {
    if (length == 0) return 0;
    const int written = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(length), into,
                                            static_cast<int>(capacity));
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

bool writeToScreen(const ConsoleScreen& screen, const wchar_t* text, std::size_t length) {
    std::size_t start = 0;
    // The index runs one past the text so that the last run is written by the same code. For
    // "A\fB" it writes A, clears, then writes B at index 3; neighbouring form feeds clear twice
    // with no empty write between them.
    for (std::size_t index = 0; index <= length; ++index) {
        if (index < length && text[index] != L'\f') continue;
        if (index > start && !screen.writeText(screen.context, text + start, index - start))
            return false;
        if (index < length) screen.clear(screen.context);
        start = index + 1;
    }
    return true;
}

std::size_t toRedirectedBytes(const wchar_t* text, std::size_t length, char* into,
                              std::size_t capacity) {
    if (length > textPieceUnits) length = textPieceUnits;
    // Twice the piece size, since a piece made only of line feeds doubles in length.
    wchar_t withCarriageReturns[2 * textPieceUnits];
    std::size_t expanded = 0;
    for (std::size_t index = 0; index < length; ++index) {
        if (text[index] == L'\n') withCarriageReturns[expanded++] = L'\r';
        withCarriageReturns[expanded++] = text[index];
    }
    const int count =
        WideCharToMultiByte(shiftJisCodePage, 0, withCarriageReturns, static_cast<int>(expanded),
                            into, static_cast<int>(capacity), nullptr, nullptr);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}
