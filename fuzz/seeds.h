#pragma once

// Every fuzz/fuzz_<name>.cpp is one harness: it defines LLVMFuzzerTestOneInput, which aborts on
// any broken rule, and fuzzSeeds, the valid (and nearly valid) inputs it starts from. The seeds
// are made at run time, so no binary corpus lives in the repository.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quelvara {

struct FuzzSeed {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::vector<FuzzSeed> fuzzSeeds();

} // namespace quelvara

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
