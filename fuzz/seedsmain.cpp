// Writes a harness's seeds into the folder given, one file each.

#include "seeds.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const quelvara::FuzzSeed& seed : quelvara::fuzzSeeds()) {
        // Creates or overwrites the file but not the folder, which must already exist.
        std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        // A failed open also ends here: the stream is then already in its failed state and the
        // write does nothing.
        if (!out) {
            std::fprintf(stderr, "cannot write seed %s\n", seed.name.c_str());
            return 1;
        }
    }
    return 0;
}
