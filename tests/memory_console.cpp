// The in-memory input, scripted rolls and recorded output behind games played without a terminal.
#include "memory_console.h"

#include <algorithm>
#include <cstring>

// Puts three captureless functions behind the console's input, rolls and output, each reaching its
// state through a context pointer. Positions and counts live in the caller's structs, so a test
// can read them after the game.
void connectMemoryConsole(Console& console, MemoryInput& input, ScriptedRolls& rolls,
                          MemoryOutput& output) {
    InputSource& source = console.input.source;
    source.read = [](void* context, char* into, std::size_t capacity) -> std::size_t {
        MemoryInput& memory = *static_cast<MemoryInput*>(context);
        const std::string_view left = memory.bytes.substr(memory.position);
        std::size_t count = std::min({capacity, memory.chunkSize, left.size()});
        // At the end of the bytes count stays 0, which is how the read reports the end of input;
        // ReadCut::bytes would otherwise set it to 1.
        if (memory.cut != ReadCut::wholeBuffers && count > 0) {
            const std::size_t lineEnd = left.find('\n');
            const std::size_t line = lineEnd == std::string_view::npos ? left.size() : lineEnd + 1;
            if (memory.cut == ReadCut::bytes) count = 1;
            if (memory.cut == ReadCut::lines) count = std::min(count, line);
            if (memory.cut == ReadCut::splitLines) {
                // The first half of a line, then its rest; a line of one byte comes whole.
                const std::size_t half =
                    memory.lineStarted ? line : std::max<std::size_t>(line / 2, 1);
                // For "abcd\n" the first read gives 2 of 5 bytes and sets lineStarted; the next
                // sees a line of 3, gives it whole and clears the flag.
                count = std::min(count, half);
                memory.lineStarted = count < line;
            }
        }
        std::memcpy(into, left.data(), count);
        memory.position += count;
        return count;
    };
    source.context = &input;

    console.rolls.next = [](void* context) -> std::uint32_t {
        ScriptedRolls& script = *static_cast<ScriptedRolls*>(context);
        const std::size_t index = script.used++;
        return index < script.values.size() ? script.values[index] : 0;
    };
    console.rolls.context = &rolls;

    console.output.sink.write = [](void* context, const char* bytes, std::size_t length) {
        MemoryOutput& memory = *static_cast<MemoryOutput*>(context);
        ++memory.writes;
        // Failed writes are counted too but not recorded: with writesBeforeFailure at 2, the third
        // and all later ones fail.
        if (memory.writes > memory.writesBeforeFailure) return false;
        if (memory.transcript != nullptr) memory.transcript->append(bytes, length);
        return true;
    };
    console.output.sink.context = &output;
}
