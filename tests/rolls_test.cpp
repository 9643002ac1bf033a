// The rolls: the next value reduced to the range asked for, from scripts and from the generator.
#include <gtest/gtest.h>

#include "console/rolls.h"
#include "scripted_game.h"

namespace {

TEST(Roll, ReducesTheGeneratorsValueModuloN) {
    // The last value is the largest 32-bit one: 4294967295 = 30 * 143165576 + 15, so it must give
    // 15. Taken as a signed number it would be -1 and leave a negative remainder.
    ScriptedGame game("", {0, 49, 50, 129, 29, 30, 4294967295u});
    EXPECT_EQ(roll(game.console, 50), 0);
    EXPECT_EQ(roll(game.console, 50), 49);
    EXPECT_EQ(roll(game.console, 50), 0);
    EXPECT_EQ(roll(game.console, 50), 29);
    EXPECT_EQ(roll(game.console, 30), 29);
    EXPECT_EQ(roll(game.console, 30), 0);
    EXPECT_EQ(roll(game.console, 30), 15);
}

TEST(Roll, TheSeededGeneratorCoversTheWholeRangeAndNothingElse) {
    std::mt19937 generator;
    seedRolls(generator);
    Console console;
    console.rolls = generatorRollSource(generator);
    for (const int n : {50, 30}) {
        // Sized for the larger n. The two assertions below end the test before a value out of
        // range could index past it.
        bool seen[50] = {};
        // At n = 50 each value is expected about 400 times, so one missing by mere chance is
        // practically impossible.
        for (int i = 0; i < 20000; ++i) {
            const int value = roll(console, n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            seen[value] = true;
        }
        for (int value = 0; value < n; ++value) EXPECT_TRUE(seen[value]) << n << ": " << value;
    }
}

}  // namespace
