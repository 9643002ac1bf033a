// Windows: the conversions below the console calls, from a console line to the game's UTF-8 and
// from the game's UTF-8 to a console's UTF-16 text and clears or to a redirected stream's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/platform/windows_text.h"
#include "expected_screens.h"
#include "named_cases.h"

namespace {

using named_cases::PrintTo;

struct ConsoleLine {
    const char* name;
    std::wstring line;
    std::string utf8;  // empty: the end of input
};

const ConsoleLine consoleLines[] = {
    {"Ascii", L"1\r\n", "1\r\n"},
    {"Japanese", L"\u3042\u3044\u3046\r\n", "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\r\n"},
    {"SurrogatePair", L"\U0001F4A3\r\n", "\xf0\x9f\x92\xa3\r\n"},
    {"CtrlZFirstEndsInput", L"\x1a\r\n", ""},
    {"CtrlZAloneEndsInput", L"\x1a", ""},
    {"CtrlZLaterIsAByte", L"a\x1a\r\n", "a\x1a\r\n"},
    {"NothingRead", L"", ""},
};

class ConsoleLineTest : public testing::TestWithParam<ConsoleLine> {};

TEST_P(ConsoleLineTest, BecomesTheUtf8TheGameReads) {
    const ConsoleLine& testCase = GetParam();
    char into[64];
    const std::size_t length =
        consoleLineToUtf8(testCase.line.data(), testCase.line.size(), into, sizeof into);
    EXPECT_EQ(std::string(into, length), testCase.utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleLineTest, testing::ValuesIn(consoleLines),
                         named_cases::caseName);

TEST(ConsoleRead, AsksForNoMoreUnitsThanItsBytesHold) {
    // Every unit may take three bytes of UTF-8: a line of full-width characters must fit.
    const std::size_t units = consoleUnitsFitting(4096);
    const std::wstring line(units, L'\u3042');
    std::vector<char> into(4096);
    EXPECT_EQ(consoleLineToUtf8(line.data(), line.size(), into.data(), into.size()), 3 * units);
}

TEST(OutputPieces, NeverCutACharacterWhateverTheLimit) {
    // The game's screens, with a four-byte character among them too.
    const std::string text =
        expected::lastStoryScreenWithOpening + "\xf0\x9f\x92\xa3" + expected::menu;
    for (std::size_t limit = 4; limit <= 12; ++limit) {
        std::string joined;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t take = wholeCharacterPiece(text.data() + at, text.size() - at, limit);
            ASSERT_GT(take, 0u);
            const std::string piece = text.substr(at, take);
            wchar_t wide[64];
            const std::size_t units = utf8ToWide(piece.data(), piece.size(), wide, 64);
            EXPECT_EQ(std::wstring(wide, units).find(L'\ufffd'), std::wstring::npos)
                << "a piece of " << take << " bytes cut a character at the limit " << limit;
            joined += piece;
            at += take;
        }
        EXPECT_EQ(joined, text);
    }
}

// A console that hands out its typed units in the reads it is given: each read takes the next
// piece's units, as many as it asks for at most, and a piece of none is a read that gives nothing.
struct TypedUnits {
    std::wstring units;
    std::vector<std::size_t> pieces;  // how many units each read gives; past the end, all it asks
    std::size_t position = 0;
    std::size_t reads = 0;
};

bool readTypedUnits(void* context, wchar_t* into, std::size_t wanted, std::size_t& count) {
    TypedUnits& typed = *static_cast<TypedUnits*>(context);
    const std::size_t piece =
        typed.reads < typed.pieces.size() ? typed.pieces[typed.reads] : wanted;
    ++typed.reads;
    count = std::min({piece, wanted, typed.units.size() - typed.position});
    typed.units.copy(into, count, typed.position);
    typed.position += count;
    return true;
}

TEST(ConsoleRead, ACharacterCutBetweenTwoReadsArrivesWhole) {
    // A bomb emoji's two halves, the first one last in a full read.
    const std::size_t wanted = textPieceUnits - 1;
    TypedUnits typed;
    typed.units = std::wstring(wanted - 1, L'a') + L"\U0001F4A3\r\n";
    char into[4096];
    const std::size_t length = readConsoleText({readTypedUnits, &typed}, into, sizeof into);
    const std::string read(into, length);
    EXPECT_EQ(read, std::string(wanted - 1, 'a') + "\xf0\x9f\x92\xa3");
    EXPECT_EQ(typed.units.size() - typed.position, 2u) << "the line break waits for the next read";
}

TEST(ConsoleRead, AReadThatGivesNothingIsNotTheEndOfInput) {
    TypedUnits typed;
    typed.units = L"1\r\n";
    typed.pieces = {0, 0};
    char into[64];
    EXPECT_EQ(std::string(into, readConsoleText({readTypedUnits, &typed}, into, sizeof into)),
              "1\r\n");
}

TEST(ConsoleRead, AConsoleThatCannotBeReadIsTheEndOfInput) {
    const ConsoleReader failing = {[](void*, wchar_t*, std::size_t, std::size_t& count) {
                                       count = 0;
                                       return false;
                                   },
                                   nullptr};
    char into[64];
    EXPECT_EQ(readConsoleText(failing, into, sizeof into), 0u);
}

// Records what was written to a console screen: text runs as they came, each clear as "|CLEAR|".
bool recordText(void* context, const wchar_t* text, std::size_t length) {
    static_cast<std::wstring*>(context)->append(L"[").append(text, length).append(L"]");
    return true;
}
void recordClear(void* context) { static_cast<std::wstring*>(context)->append(L"|CLEAR|"); }

TEST(ConsoleScreenWrite, AFormFeedIsAClearBetweenTheTextBeforeAndAfter) {
    struct Case {
        std::wstring text;
        std::wstring seen;
    };
    const Case cases[] = {
        {L"case1\n1", L"[case1\n1]"},  {L"before\fafter", L"[before]|CLEAR|[after]"},
        {L"\fmenu", L"|CLEAR|[menu]"}, {L"pause\n\f\fmenu", L"[pause\n]|CLEAR||CLEAR|[menu]"},
        {L"end\f", L"[end]|CLEAR|"},
    };
    for (const Case& testCase : cases) {
        std::wstring seen;
        const ConsoleScreen screen = {recordText, recordClear, &seen};
        writeToScreen(screen, testCase.text.data(), testCase.text.size());
        EXPECT_EQ(seen, testCase.seen);
    }
}

TEST(ConsoleScreenWrite, StopsAtTextTheConsoleCannotTake) {
    std::wstring seen;
    const ConsoleScreen screen = {[](void* context, const wchar_t* text, std::size_t length) {
                                      recordText(context, text, length);
                                      return false;
                                  },
                                  recordClear, &seen};
    const std::wstring text = L"first\fsecond";
    EXPECT_FALSE(writeToScreen(screen, text.data(), text.size()));
    EXPECT_EQ(seen, L"[first]");
}

TEST(RedirectedWrite, IsCodePage932WithCrLf) {
    // ロズンダ, the circled one, a line break and a form feed, as code page 932 spells them.
    const std::wstring text = L"\u30ed\u30ba\u30f3\u30c0\u2460\n\f";
    char into[64];
    const std::size_t length = toRedirectedBytes(text.data(), text.size(), into, sizeof into);
    EXPECT_EQ(std::string(into, length), "\x83\x8d\x83\x59\x83\x93\x83\x5f\x87\x40\r\n\f");
}

}  // namespace
