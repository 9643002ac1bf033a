// Reading input: which line ends which wait, what the menu reads, and what stays pending.
#include <gtest/gtest.h>

#include <string>

#include "console/line_input.h"
#include "console/screen_output.h"
#include "named_cases.h"
#include "scripted_game.h"

namespace {

using named_cases::PrintTo;

// Runs waits on the script and tells what each gave: "W" for a wait for Enter, the number or
// "none" for a menu read, each followed by "|end" once input has ended.
std::string runWaits(ScriptedGame& game, std::string_view waits) {
    std::string trace;
    for (const char wait : waits) {
        if (!trace.empty()) trace += ' ';
        if (wait == 'W') {
            waitForEnter(game.console);
            trace += 'W';
        } else {
            const std::optional<std::int32_t> number = readNumber(game.console);
            trace += number ? std::to_string(*number) : "none";
        }
        if (inputEnded(game.console)) trace += "|end";
    }
    return trace;
}

struct InputCase {
    const char* name;
    std::string input;
    const char* waits;  // W: wait for Enter, N: read a number
    const char* expected;
};

const InputCase inputCases[] = {
    {"SpaceThenNumber", " 3\n", "N", "3"},
    {"LettersAfterNumberDiscardedByNextWait", "2ab\n\n7\n", "NWN", "2 W 7"},
    {"LettersFailAndStayPending", "abc\n", "NN", "none none"},
    {"LettersDiscardedByWaitAfterFailedRead", "abc\n\n4\n", "NWN", "none W 4"},
    {"EmptyLinesKeepMenuWaiting", "\n\n\n6\n", "N", "6"},
    {"LetterAndDigitAtLastPauseSelectAtOnce", "a2\n", "WN", "W 2"},
    {"ThreeLettersEndOneWaitOnly", "xyz\n\n", "WW", "W W"},
    {"RestOfLineNeverCountsAsEnter", "xyz\n", "WW", "W W|end"},
    {"LineBreakAfterNumberNeverCountsAsEnter", "3\n", "NW", "3 W|end"},
    {"LinesTypedAheadEndLaterWaits", "\n\n\n", "WWW", "W W W"},
    {"CarriageReturnLineFeed", "3\r\n\r\n 4\r\n\r\n", "NWNW", "3 W 4 W"},
    {"CarriageReturnIsWhiteSpace", "\r 5\r\n", "N", "5"},
    {"VerticalTabIsWhiteSpace", "\v5\n", "N", "5"},
    {"FormFeedIsWhiteSpace", "\f5\n", "N", "5"},
    {"LastLineWithoutLineBreakIsALine", "x", "WW", "W W|end"},
    {"NumberOnLastLineWithoutLineBreak", "5", "NW", "5 W|end"},
    {"EndOfInputAtWait", "", "W", "W|end"},
    {"EndOfInputAtMenu", "\n  \n", "N", "none|end"},
    {"WhiteSpaceThenEndOfInputAtMenu", "\n \t", "N", "none|end"},
    {"MinusThenEndOfInputIsAnEntry", "\n-", "NW", "none W|end"},
    {"PlusThenEndOfInputIsAnEntry", "\n+", "NW", "none W|end"},
    {"SignThenLineBreakIsAnEntry", "+\n\n-\n\n", "NWNW", "none W none W"},
    {"WaitsAfterEndReturnAtOnce", "", "WNW", "W|end none|end W|end"},
    {"PlusSign", "+3\n", "N", "3"},
    {"MinusZero", "-0\n", "N", "0"},
    {"LeadingZeros", "0003\n", "N", "3"},
    {"DecimalPointStopsNumber", "3.5\n\n1\n", "NWN", "3 W 1"},
    {"FullWidthDigitIsNoNumber", "３\n", "N", "none"},
    {"SignThenLetter", "-a\n\n2\n", "NWN", "none W 2"},
    // The bytes around and below the two signs are no sign.
    {"ExclamationMarkThenDigitIsNoNumber", "!1\n", "N", "none"},
    {"HashThenDigitIsNoNumber", "#1\n", "N", "none"},
    {"ParenthesisThenDigitIsNoNumber", "(1\n", "N", "none"},
    {"AsteriskThenDigitIsNoNumber", "*1\n", "N", "none"},
    {"CommaThenDigitIsNoNumber", ",1\n", "N", "none"},
    {"FullStopThenDigitIsNoNumber", ".1\n", "N", "none"},
    {"ControlByteThenDigitIsNoNumber", "\0011\n", "N", "none"},  // byte 1, then "1"
    {"LargestSelection", "2147483647\n", "N", "2147483647"},
    {"SmallestSelection", "-2147483648\n", "N", "-2147483648"},
    {"JustTooLarge", "2147483648\n\n1\n", "NWN", "none W 1"},
    {"JustTooSmall", "-2147483649\n", "N", "none"},
    {"HugeNumber", "99999999999\n", "N", "none"},
    {"HugeNegativeNumber", "-99999999999\n", "N", "none"},
    // A number's magnitude stops growing only once it is past every 32-bit value: ten digits that
    // make one, then one more, are out of range whatever the ten make.
    {"LargestThenADigit", "21474836470\n", "N", "none"},
    {"SmallestThenADigit", "-21474836480\n", "N", "none"},
    {"JustBelowTheLargestThenADigit", "21474836460\n", "N", "none"},
    {"HalfTheRangeThenADigit", "10737418245\n", "N", "none"},
    {"NulBytes", std::string("\0x\n\n8\n", 6), "NWN", "none W 8"},
    {"InvalidUtf8", "\xff\xfe\x80\n\n9\n", "NWN", "none W 9"},
    {"MegabyteLineAtWait", std::string(1 << 20, 'z') + "\n\n9\n", "WWN", "W W 9"},
    {"MegabyteOfDigits", std::string(1 << 20, '9') + "\n\n1\n", "NWN", "none W 1"},
    {"MegabyteOfSpaces", std::string(1 << 20, ' ') + "3\n", "N", "3"},
};

// How a script's reads are cut: one byte at a time, a few, a pipe's worth, and one line a read as a
// terminal hands them over.
struct Reads {
    const char* name;
    std::size_t chunkSize;
    ReadCut cut;
};

const Reads readings[] = {
    {"ReadsOf1", 1, ReadCut::wholeBuffers},
    {"ReadsOf3", 3, ReadCut::wholeBuffers},
    {"ReadsOf4096", 4096, ReadCut::wholeBuffers},
    {"ALineARead", 4096, ReadCut::lines},
};

class LineInputTest : public testing::TestWithParam<std::tuple<InputCase, Reads>> {};

TEST_P(LineInputTest, WaitsTakeTheLinesTheyShould) {
    const auto& [inputCase, reads] = GetParam();
    ScriptedGame game(inputCase.input, {}, reads.chunkSize);
    game.input.cut = reads.cut;
    EXPECT_EQ(runWaits(game, inputCase.waits), inputCase.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineInputTest,
                         testing::Combine(testing::ValuesIn(inputCases),
                                          testing::ValuesIn(readings)),
                         [](const testing::TestParamInfo<LineInputTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A source that gives "x", then nothing (Ctrl+D on a terminal), then a line break, as a terminal
// would after a second Ctrl+D or Enter; counts its reads.
struct EndThenMore {
    int reads = 0;
};

std::size_t readEndThenMore(void* context, char* into, std::size_t) {
    const int read = ++static_cast<EndThenMore*>(context)->reads;
    if (read == 1) {
        into[0] = 'x';
        return 1;
    }
    if (read == 2) return 0;
    into[0] = '\n';
    return 1;
}

// Once a read has given nothing, the input has ended: the console reads no more, so a player at
// a terminal never presses Ctrl+D twice.
TEST(LineInput, ReadsNoMoreOnceTheInputHasEnded) {
    ScriptedGame game("");
    EndThenMore source;
    game.console.input.source = {readEndThenMore, &source};
    waitForEnter(game.console);
    EXPECT_FALSE(inputEnded(game.console));
    waitForEnter(game.console);
    EXPECT_TRUE(inputEnded(game.console));
    EXPECT_EQ(source.reads, 2);
}

// A source that, at its first read, keeps what the game had written by then and gives "1" and a
// line break; then the input ends.
struct WrittenAtRead {
    const std::string* output;
    std::string seen;
    bool read = false;
};

std::size_t readAfterLooking(void* context, char* into, std::size_t) {
    auto& source = *static_cast<WrittenAtRead*>(context);
    if (source.read) return 0;
    source.read = true;
    source.seen = *source.output;
    into[0] = '1';
    into[1] = '\n';
    return 2;
}

// The screen built before a wait is on the screen when the wait reads: the player sees the menu
// before typing at it, and the prompt before pressing Enter.
TEST(LineInput, TheScreenIsWrittenBeforeEachRead) {
    for (const char wait : {'W', 'N'}) {
        ScriptedGame game("");
        WrittenAtRead source{&game.output, "", false};
        game.console.input.source = {readAfterLooking, &source};
        showText(game.console, "menu");
        if (wait == 'W') {
            waitForEnter(game.console);
        } else {
            readNumber(game.console);
        }
        EXPECT_EQ(source.seen, "menu") << "at the wait " << wait;
    }
}

}  // namespace
