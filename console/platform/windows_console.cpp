// Windows: the game's console on the standard handles. A console is written in UTF-16, whatever
// its code page; a redirected stream gets code page 932 bytes with CR LF line ends.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "console/line_input.h"
#include "console/platform/platform_console.h"
#include "console/platform/system_console.h"
#include "console/platform/windows_text.h"
#include "console/screen_output.h"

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

bool readConsoleUnits(void* context, wchar_t* into, std::size_t wanted, std::size_t& count) {
    DWORD read = 0;
    const bool done = ReadConsoleW(static_cast<HANDLE>(context), into, static_cast<DWORD>(wanted),
                                   &read, nullptr);
    count = read;
    return done;
}

// Why the input ended, when a read failed rather than found the end: its error, else 0.
DWORD inputError = 0;

// A pipe whose writer has gone and a file read to its end give the end of input. Any other failed
// read ends the input too, and keeps why for closeSystemConsole to say.
std::size_t readStandardInput(void* context, char* into, std::size_t capacity) {
    const StandardHandles& handles = *static_cast<StandardHandles*>(context);
    if (handles.inputIsConsole)
        return readConsoleText({readConsoleUnits, handles.input}, into, capacity);
    DWORD count = 0;
    if (ReadFile(handles.input, into, static_cast<DWORD>(capacity), &count, nullptr)) return count;
    const DWORD error = GetLastError();
    if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) inputError = error;
    return 0;
}

// Why the output failed: the error of the call that failed, or 0 for a write that took nothing.
DWORD outputError = 0;

// Whether a write call, just returned with `succeeded`, took `taken` units. A failed write is for
// good, a closed pipe (ERROR_NO_DATA, ERROR_BROKEN_PIPE) among them; so is a write that takes
// nothing, which trying again could repeat for ever. Either way keeps why in outputError.
bool tookSome(BOOL succeeded, DWORD taken) {
    if (succeeded && taken > 0) return true;
    outputError = succeeded ? 0 : GetLastError();
    return false;
}

// Writes every byte to a redirected stream.
bool writeAll(HANDLE output, const char* bytes, DWORD length) {
    while (length > 0) {
        DWORD count = 0;
        const BOOL succeeded = WriteFile(output, bytes, length, &count, nullptr);
        if (!tookSome(succeeded, count)) return false;
        bytes += count;
        length -= count;
    }
    return true;
}

// Writes every unit of the text to the console.
bool writeConsoleText(void* output, const wchar_t* text, std::size_t length) {
    while (length > 0) {
        DWORD done = 0;
        const BOOL succeeded = WriteConsoleW(static_cast<HANDLE>(output), text,
                                             static_cast<DWORD>(length), &done, nullptr);
        if (!tookSome(succeeded, done)) return false;
        text += done;
        length -= done;
    }
    return true;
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
bool writeStandardOutput(void* context, const char* bytes, std::size_t length) {
    const StandardHandles& handles = *static_cast<StandardHandles*>(context);
    while (length > 0) {
        const std::size_t take = wholeCharacterPiece(bytes, length, textPieceUnits);
        wchar_t wide[textPieceUnits];
        const std::size_t wideLength = utf8ToWide(bytes, take, wide, textPieceUnits);
        if (handles.outputIsConsole) {
            const ConsoleScreen screen = {writeConsoleText, clearConsole, handles.output};
            if (!writeToScreen(screen, wide, wideLength)) return false;
        } else {
            char narrow[4 * textPieceUnits];  // two bytes at most for a unit and for its CR
            const std::size_t count = toRedirectedBytes(wide, wideLength, narrow, sizeof narrow);
            if (!writeAll(handles.output, narrow, static_cast<DWORD>(count))) return false;
        }
        bytes += take;
        length -= take;
    }
    return true;
}

// Writes a text to standard error as far as it goes; there is nowhere left to report a failure.
void writeStandardError(const char* text, std::size_t length) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD count = 0;
    while (length > 0 && WriteFile(error, text, static_cast<DWORD>(length), &count, nullptr) &&
           count > 0) {
        text += count;
        length -= count;
    }
}

// The system's reason for `error`, in English where it has one, with its number; for no error,
// that no byte could be written. Kept until the next call.
std::string_view failureReason(DWORD error) {
    if (error == 0) return wroteNothingReason;
    static char reason[600];
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reason, 512, nullptr);
    while (length > 0 && (reason[length - 1] == '\n' || reason[length - 1] == '\r' ||
                          reason[length - 1] == ' ' || reason[length - 1] == '.'))
        --length;
    const int numberLength =
        std::snprintf(reason + length, sizeof reason - length, "%s(error %lu)",
                      length > 0 ? " " : "", static_cast<unsigned long>(error));
    return {reason, length + static_cast<std::size_t>(numberLength)};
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

// Each line break written as Windows writes one, CR LF.
void sayOnStandardError(std::string_view text) {
    while (!text.empty()) {
        const std::size_t lineBreak = text.find('\n');
        const std::string_view line = text.substr(0, lineBreak);
        writeStandardError(line.data(), line.size());
        if (lineBreak == std::string_view::npos) return;
        writeStandardError("\r\n", 2);
        text.remove_prefix(lineBreak + 1);
    }
}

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

std::string_view outputFailureReason() { return failureReason(outputError); }

std::string_view inputFailureReason() {
    return inputError != 0 ? failureReason(inputError) : std::string_view{};
}

// A console echoes the Enter after Ctrl+Z, so the shell's prompt already starts on its own line.
void endOpenLine(Console&) {}

bool consoleClosesWithTheGame() {
    return standardHandles.inputIsConsole && standardHandles.outputIsConsole &&
           consoleIsTheGamesAlone();
}
