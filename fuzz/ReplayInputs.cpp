// Replays kept inputs through a fuzz target's entry, as libFuzzer does when it
// is given files: each file's bytes, in a block of their own size, go to
// LLVMFuzzerTestOneInput once, in the order given. Linked to the program
// library of the tree that builds it, so that the normal build replays the
// corpora without compiling the library a second time, and the sanitizer
// build replays them under AddressSanitizer and UndefinedBehaviorSanitizer.
// A target stops a run that fails (a trap, a crash or a sanitizer's report).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        std::ifstream file(argv[index], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[index]);
            return 1;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // A block of exactly the input's size, so that a read past its end
        // is one past an allocation.
        const auto input = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), input.get());
        std::fprintf(stderr, "%s\n", argv[index]);
        LLVMFuzzerTestOneInput(input.get(), bytes.size());
    }
    std::fprintf(stderr, "%d inputs replayed\n", argc - 1);
    return 0;
}
