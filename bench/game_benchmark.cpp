// The cost of the game's screens, played through the in-memory console: a whole game (the
// prologue and a fixed battle to its end) and a single attack turn. Reports the time per screen
// and the heap allocations per game, which the game's path keeps at zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "battle/combat.h"
#include "battle/game.h"
#include "expected_screens.h"
#include "memory_console.h"

namespace {

std::atomic<std::size_t> allocations{0};

// A console playing a fixed script and fixed rolls, counting the screens it writes: one write
// for each wait.
struct BenchmarkConsole {
    BenchmarkConsole(std::string_view script, std::span<const std::uint32_t> rollValues) {
        input.bytes = script;
        rolls.values = rollValues;
        connectMemoryConsole(console, input, rolls, output);
    }
    BenchmarkConsole(const BenchmarkConsole&) = delete;
    BenchmarkConsole& operator=(const BenchmarkConsole&) = delete;

    MemoryInput input;
    ScriptedRolls rolls;
    MemoryOutput output;  // counts the writes and keeps no bytes
    Console console;
};

// The prologue's ten screens and the opening, then three attacks of 49 that win the battle.
const std::string wholeGameScript =
    expected::enters(expected::entersToMenu) + "1\n\n\n\n1\n\n\n\n1\n\n\n\n";
const std::uint32_t wholeGameRolls[] = {49, 5, 49, 5, 49, 5};

void reportScreens(benchmark::State& state, std::size_t screens, std::size_t allocated) {
    state.counters["time_per_screen"] = benchmark::Counter(
        static_cast<double>(screens), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["screens"] =
        benchmark::Counter(static_cast<double>(screens), benchmark::Counter::kAvgIterations);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

void wholeGame(benchmark::State& state) {
    std::size_t screens = 0;
    std::size_t allocated = 0;
    for (auto _ : state) {
        BenchmarkConsole played(wholeGameScript, wholeGameRolls);
        const std::size_t before = allocations.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(playGame(played.console));
        allocated += allocations.load(std::memory_order_relaxed) - before;
        screens += played.output.writes;
    }
    reportScreens(state, screens, allocated);
}
BENCHMARK(wholeGame);

void attackTurn(benchmark::State& state) {
    static const std::uint32_t turnRolls[] = {10, 7};
    std::size_t screens = 0;
    std::size_t allocated = 0;
    for (auto _ : state) {
        BenchmarkConsole played("\n\n\n", turnRolls);
        BattleState battle;
        setUpBattleState(battle);
        battle.maxHp = battle.playerHp;
        battle.maxMp = battle.playerMp;

        const std::size_t before = allocations.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(attack(played.console, battle, 1));
        allocated += allocations.load(std::memory_order_relaxed) - before;
        screens += played.output.writes;
    }
    reportScreens(state, screens, allocated);
}
BENCHMARK(attackTurn);

}  // namespace

// Every allocation in this program passes through here and is counted.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

// BENCHMARK_MAIN's work, with a note in the run's header: Debian builds Google Benchmark without
// NDEBUG, so the library warns that it was built as DEBUG, which says nothing of the game's code.
int main(int argumentCount, char** arguments) {
    benchmark::AddCustomContext(
        "note",
        "the DEBUG warning is of Debian's libbenchmark; the game is built as its type says");
    benchmark::Initialize(&argumentCount, arguments);
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
