// Writes every fixture movie into a folder, for the fuzz corpus and the
// reference comparison: swf_write_fixtures DIR
#include <cstdio>
#include <fstream>

#include "tests/swf/Fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: swf_write_fixtures DIR\n");
        return 1;
    }
    for (const auto& f : fixtures::all()) {
        std::ofstream out(std::string(argv[1]) + "/" + f.name + ".swf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()),
                  static_cast<std::streamsize>(f.bytes.size()));
        if (!out) return 1;
        std::printf("%s %d\n", f.name.c_str(), f.frames);
    }
    return 0;
}
