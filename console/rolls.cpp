// The random rolls: the generator's next value reduced to the range asked for.
#include "console/rolls.h"

#include <ctime>

int roll(Console& console, int n) {
    const std::uint32_t value = console.rolls.next(console.rolls.context);
    return static_cast<int>(value % static_cast<std::uint32_t>(n));
}

// The clock's second, as the game's rule seeds its rolls: not a secret, only a new game each time.
void seedRolls(std::mt19937& generator) {
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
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
