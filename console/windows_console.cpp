// Windows: the game's console on the standard handles. A console is written in UTF-16, whatever
// its code page; a redirected stream gets code page 932 bytes with CR LF line ends.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <iterator>

#include "console/system_console.h"
#include "console/windows_text.h"

namespace {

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

// A console line is read as UTF-16 and handed on as UTF-8.
std::size_t readConsoleInput(HANDLE input, char* into, std::size_t capacity) {
    wchar_t wide[1024];
    const std::size_t fitting = consoleUnitsFitting(capacity);
    const DWORD wanted = static_cast<DWORD>(fitting < std::size(wide) ? fitting : std::size(wide));
    DWORD count = 0;
    if (!ReadConsoleW(input, wide, wanted, &count, nullptr)) return 0;
    return consoleLineToUtf8(wide, count, into, capacity);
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

void writeConsoleText(void* output, const wchar_t* text, std::size_t length) {
    DWORD done = 0;
    WriteConsoleW(static_cast<HANDLE>(output), text, static_cast<DWORD>(length), &done, nullptr);
}

// Blanks the whole screen buffer and puts the cursor at the top-left.
void clearConsole(void* context) {
    const HANDLE output = static_cast<HANDLE>(context);
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(output, &screen)) return;
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    const COORD topLeft = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterW(output, L' ', cells, topLeft, &done);
    FillConsoleOutputAttribute(output, screen.wAttributes, cells, topLeft, &done);
    SetConsoleCursorPosition(output, topLeft);
}

// The game writes UTF-8; it is converted a piece at a time, each piece ending on a whole character.
void writeStandardOutput(void* context, const char* bytes, std::size_t length) {
    const StandardHandles& handles = *static_cast<StandardHandles*>(context);
    while (length > 0) {
        const std::size_t take = wholeCharacterPiece(bytes, length, textPieceUnits);
        wchar_t wide[textPieceUnits];
        const std::size_t wideLength = utf8ToWide(bytes, take, wide, textPieceUnits);
        if (handles.outputIsConsole) {
            const ConsoleScreen screen = {writeConsoleText, clearConsole, handles.output};
            writeToScreen(screen, wide, wideLength);
        } else {
            char narrow[4 * textPieceUnits];  // two bytes at most for a unit and for its CR
            const std::size_t count = toRedirectedBytes(wide, wideLength, narrow, sizeof narrow);
            writeAll(handles.output, narrow, static_cast<DWORD>(count));
        }
        bytes += take;
        length -= take;
    }
}

// Whether this game is the only process on its console: Windows opened the console for it (a
// double-click in Explorer, a shortcut, the Start menu) and closes it when the game exits.
bool consoleIsTheGamesAlone() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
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
// When the battle has ended on a console that closes with the game, the end text stays on the
// screen until one more Enter, so the player can read it before the window goes.
void closeSystemConsole(Console& console) {
    flushOutput(console);
    if (inputEnded(console) || !standardHandles.inputIsConsole || !standardHandles.outputIsConsole)
        return;
    if (consoleIsTheGamesAlone()) waitForEnter(console);
}
