// Without libFuzzer: runs a harness over its seeds, every truncation of them, and any input
// files or folders named on the command line (inputs a fuzzing run once found, for instance).
// A broken rule aborts.

#include "seeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::size_t runs = 0;

void run(const std::vector<std::uint8_t>& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++runs;
}

void runFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    run(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

} // namespace

// Harnesses that need set-up (the toolkit, for one) define it, as libFuzzer expects.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    for (const quelvara::FuzzSeed& seed : quelvara::fuzzSeeds()) {
        run(seed.bytes);
        // Truncated copies: empty, one byte, half, all but the last byte.
        for (std::size_t cut :
             {std::size_t{0}, std::size_t{1}, seed.bytes.size() / 2, seed.bytes.size() - 1}) {
            if (cut < seed.bytes.size()) {
                run({seed.bytes.begin(), seed.bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
            }
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                runFile(entry.path());
            }
        } else {
            runFile(path);
        }
    }
    std::printf("%zu inputs replayed\n", runs);
    return 0;
}
