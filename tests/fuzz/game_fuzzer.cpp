// Plays a whole game, prologue to end, from arbitrary bytes. The first byte's low six bits say how
// many of the bytes after it are rolls, and its top two bits how the input's reads are cut (whole
// buffers, one byte at a time, a line at a time, each line in two reads); the rest is the input
// stream. Any crash, sanitizer finding, or transcript that breaks the game's rules is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/game.h"
#include "memory_console.h"
#include "transcript_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr ReadCut cuts[] = {ReadCut::wholeBuffers, ReadCut::bytes, ReadCut::lines,
                                ReadCut::splitLines};
    const std::uint8_t first = size == 0 ? 0 : data[0];
    const std::size_t rollCount = size == 0 ? 0 : std::min<std::size_t>(first & 0x3F, size - 1);
    std::uint32_t rollValues[0x40];
    for (std::size_t index = 0; index < rollCount; ++index) rollValues[index] = data[1 + index];
    const std::size_t inputStart = size == 0 ? 0 : 1 + rollCount;

    MemoryInput input;
    input.bytes =
        std::string_view(reinterpret_cast<const char*>(data) + inputStart, size - inputStart);
    input.cut = cuts[first >> 6];
    ScriptedRolls rolls;
    rolls.values = std::span<const std::uint32_t>(rollValues, rollCount);
    // One transcript for every run, so a run allocates only while it outgrows the longest before.
    static std::string transcript;
    transcript.clear();
    MemoryOutput output;
    output.transcript = &transcript;

    Console console;
    connectMemoryConsole(console, input, rolls, output);

    const int status = playGame(console);

    // Every wait but the last takes at least one byte of input, and writes at most once.
    std::string problem;
    if (output.writes > input.bytes.size() + 2) problem = "more waits than the input can end";
    if (problem.empty()) problem = checkTranscript(transcript, status);
    if (!problem.empty()) {
        std::fprintf(stderr, "the game broke a rule: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
