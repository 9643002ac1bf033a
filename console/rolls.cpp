// The random rolls: the generator's next value reduced to the range asked for.
#include "console/rolls.h"

#include <ctime>

int roll(Console& console, int n) {
    const std::uint32_t value = console.rolls.next(console.rolls.context);
    return static_cast<int>(value % static_cast<std::uint32_t>(n));
}

void seedRolls(std::mt19937& generator) {
    generator.seed(static_cast<std::uint32_t>(std::time(nullptr)));
}

RollSource generatorRollSource(std::mt19937& generator) {
    RollSource source;
    source.next = [](void* context) -> std::uint32_t {
        return (*static_cast<std::mt19937*>(context))();
    };
    source.context = &generator;
    return source;
}
