// Windows: the conversions between the game's UTF-8 and what a console or a redirected stream
// takes, as plain functions of their own so they can be tested apart from the console calls.
#pragma once

#include <cstddef>

// The most the game's output is converted in one piece: up to this many UTF-8 bytes, which make at
// most this many UTF-16 units. The console's writes take their pieces this size, and
// toRedirectedBytes takes no more than this.
inline constexpr std::size_t textPieceUnits = 1024;

// Ctrl+Z at the start of a console line ends the console's input.
inline constexpr wchar_t endOfInputKey = 0x1A;

// The most UTF-16 units a console read may take so that their UTF-8 fits in `capacity` bytes.
std::size_t consoleUnitsFitting(std::size_t capacity);

// Reads up to `wanted` UTF-16 units of what the player typed into `into` and sets `count`; returns
// false when the console cannot be read.
struct ConsoleReader {
    bool (*read)(void* context, wchar_t* into, std::size_t wanted, std::size_t& count) = nullptr;
    void* context = nullptr;
};

// One console read as the UTF-8 bytes the game reads, at most `capacity` of them; 0 is the end of
// input (Ctrl+Z first on the line, or a console that cannot be read). A read that gives no
// characters, as an interrupted one does, is read again; a character whose two UTF-16 halves a
// read cut apart is completed by the next unit, so it reaches the game whole.
std::size_t readConsoleText(const ConsoleReader& reader, char* into, std::size_t capacity);

// A console line, read as UTF-16, as the UTF-8 bytes the game reads; returns how many were
// written into `into`. A line that starts with Ctrl+Z gives 0: the end of input.
std::size_t consoleLineToUtf8(const wchar_t* line, std::size_t length, char* into,
                              std::size_t capacity);

// How many of the `length` UTF-8 bytes to convert next: at most `limit` (4 or more, the longest
// character), and never a piece that ends inside a character.
std::size_t wholeCharacterPiece(const char* bytes, std::size_t length, std::size_t limit);

// UTF-8 bytes, ending on a whole character, as UTF-16; returns the units written.
std::size_t utf8ToWide(const char* bytes, std::size_t length, wchar_t* into, std::size_t capacity);

// What text is written to on a console: runs of text, and clears. writeText returns false when
// the console could not take the text.
struct ConsoleScreen {
    bool (*writeText)(void* context, const wchar_t* text, std::size_t length) = nullptr;
    void (*clear)(void* context) = nullptr;
    void* context = nullptr;
};

// Writes UTF-16 text to the screen, each form feed in it done as a clear between the text before
// and after it. Stops at, and returns false for, a run of text the console could not take.
bool writeToScreen(const ConsoleScreen& screen, const wchar_t* text, std::size_t length);

// UTF-16 text as a redirected stream gets it: code page 932 bytes, each line break as CR LF. Takes
// a piece of at most textPieceUnits units; `into` must hold four bytes for each unit. Returns the
// bytes written.
std::size_t toRedirectedBytes(const wchar_t* text, std::size_t length, char* into,
                              std::size_t capacity);
