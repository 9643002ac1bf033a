// Replays every file of the fuzzer's corpus through the same game and checks, for builds without
// libFuzzer. Usage: rozunda_corpus_replay FILE...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argumentCount, char** arguments) {
    for (int index = 1; index < argumentCount; ++index) {
        std::ifstream file(arguments[index], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", arguments[index]);
            return 1;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>()};
        std::printf("%s\n", arguments[index]);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %d inputs, each within the game's rules\n", argumentCount - 1);
    return 0;
}
