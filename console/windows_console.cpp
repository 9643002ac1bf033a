// Windows: the game's console on the standard handles. A console is written in UTF-16, whatever
// its code page; a redirected stream gets code page 932 bytes with CR LF line ends.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "console/system_console.h"

namespace {

constexpr UINT shiftJisCodePage = 932;
constexpr wchar_t endOfInputKey = 0x1A;    // Ctrl+Z, which ends a console's input
constexpr std::size_t pieceLength = 1024;  // UTF-8 bytes converted at a time

struct StandardHandles {
    HANDLE input;
    HANDLE output;
    bool inputIsConsole;
    bool outputIsConsole;
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// A console line is read as UTF-16 and handed on as UTF-8. A line that starts with Ctrl+Z is
// the end of input, as a console's own line input treats it.
std::size_t readConsoleInput(HANDLE input, char* into, std::size_t capacity) {
    wchar_t wide[1024];
    // Each UTF-16 unit becomes at most three UTF-8 bytes.
    const DWORD wanted = static_cast<DWORD>(capacity / 3 < 1024 ? capacity / 3 : 1024);
    DWORD count = 0;
    if (!ReadConsoleW(input, wide, wanted, &count, nullptr) || count == 0) return 0;
    if (wide[0] == endOfInputKey) return 0;
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), into,
                                           static_cast<int>(capacity), nullptr, nullptr);
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// A read error, a closed pipe among them, counts as the end of input.
std::size_t readStandardInput(void* context, char* into, std::size_t capacity) {
    const StandardHandles& handles = *static_cast<StandardHandles*>(context);
    if (handles.inputIsConsole) return readConsoleInput(handles.input, into, capacity);
    DWORD count = 0;
    if (!ReadFile(handles.input, into, static_cast<DWORD>(capacity), &count, nullptr)) return 0;
    return count;
}

// Writes every byte; a failed write drops the rest, and the game goes on.
void writeAll(HANDLE output, const char* bytes, DWORD length) {
    while (length > 0) {
        DWORD count = 0;
        if (!WriteFile(output, bytes, length, &count, nullptr) || count == 0) return;
        bytes += count;
        length -= count;
    }
}

// Blanks the whole screen buffer and puts the cursor at the top-left.
void clearConsole(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(output, &screen)) return;
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    const COORD topLeft = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterW(output, L' ', cells, topLeft, &done);
    FillConsoleOutputAttribute(output, screen.wAttributes, cells, topLeft, &done);
    SetConsoleCursorPosition(output, topLeft);
}

// To a console: UTF-16 text, with each form feed done as a clear of the console.
void writeToConsole(HANDLE output, const wchar_t* wide, int length) {
    int start = 0;
    for (int index = 0; index <= length; ++index) {
        if (index < length && wide[index] != L'\f') continue;
        DWORD done = 0;
        if (index > start) {
            WriteConsoleW(output, wide + start, static_cast<DWORD>(index - start), &done, nullptr);
        }
        if (index < length) clearConsole(output);
        start = index + 1;
    }
}

// To a redirected stream: code page 932 bytes, each line break written as CR LF.
void writeRedirected(HANDLE output, const wchar_t* wide, int length) {
    wchar_t withCarriageReturns[2 * pieceLength];
    int expanded = 0;
    for (int index = 0; index < length; ++index) {
        if (wide[index] == L'\n') withCarriageReturns[expanded++] = L'\r';
        withCarriageReturns[expanded++] = wide[index];
    }
    char narrow[4 * pieceLength];  // at most two bytes for each unit
    const int count = WideCharToMultiByte(shiftJisCodePage, 0, withCarriageReturns, expanded,
                                          narrow, sizeof narrow, nullptr, nullptr);
    if (count > 0) writeAll(output, narrow, static_cast<DWORD>(count));
}

// The game writes UTF-8; it is converted a piece at a time, each piece ending on a whole character.
void writeStandardOutput(void* context, const char* bytes, std::size_t length) {
    const StandardHandles& handles = *static_cast<StandardHandles*>(context);
    while (length > 0) {
        std::size_t take = length < pieceLength ? length : pieceLength;
        while (take < length && take > 1 && (bytes[take] & 0xC0) == 0x80) --take;
        wchar_t wide[pieceLength];
        const int wideLength = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(take), wide,
                                                   static_cast<int>(pieceLength));
        if (handles.outputIsConsole) {
            writeToConsole(handles.output, wide, wideLength);
        } else {
            writeRedirected(handles.output, wide, wideLength);
        }
        bytes += take;
        length -= take;
    }
}

// The process's standard handles, looked up once when the console opens.
StandardHandles standardHandles;

}  // namespace

void openSystemConsole(Console& console) {
    standardHandles.input = GetStdHandle(STD_INPUT_HANDLE);
    standardHandles.output = GetStdHandle(STD_OUTPUT_HANDLE);
    standardHandles.inputIsConsole = isConsole(standardHandles.input);
    standardHandles.outputIsConsole = isConsole(standardHandles.output);
    console.input.source.read = readStandardInput;
    console.input.source.context = &standardHandles;
    console.output.sink.write = writeStandardOutput;
    console.output.sink.context = &standardHandles;
    // A form feed clears: on a console the sink turns it into a clear, redirected it stays.
    console.output.clearSequence = "\f";
}

// A console echoes the Enter after Ctrl+Z, so the shell's prompt already starts on its own line.
void closeSystemConsole(Console& console) { flushOutput(console); }
