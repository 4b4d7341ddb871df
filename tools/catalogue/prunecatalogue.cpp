// prunecatalogue IN OUT CONTEXT: writes the catalogue IN without the messages of CONTEXT.

#include "cataloguepruner.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Exits with 2 for a wrong number of arguments, 1 when reading, pruning or writing fails, and 0
// once OUT is written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: prunecatalogue IN OUT CONTEXT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in.is_open()) {
        std::fprintf(stderr, "prunecatalogue: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string catalogue{std::istreambuf_iterator<char>(in), {}};
    const auto pruned = quelvara::withoutContext(catalogue, argv[3]);
    if (!pruned) {
        std::fprintf(stderr, "prunecatalogue: %s is not a catalogue it can read\n", argv[1]);
        return 1;
    }
    // Opening truncates OUT, so it waits until pruning has succeeded: an unreadable catalogue
    // leaves an existing OUT untouched.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(pruned->data(), static_cast<std::streamsize>(pruned->size()));
    // Closing flushes the buffer, so a late write error still shows in the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "prunecatalogue: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
