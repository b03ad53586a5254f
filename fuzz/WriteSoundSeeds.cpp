// Writes sound movies into a folder for the fuzz corpus: an event sound and
// a stream in every coding, so that the fuzzer starts inside each decoder.
// The compressed codings hold a tone's worth of bytes that are not a real
// coding of anything: the decoders meet damaged data from the first run.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "tests/sound/SoundFixtures.h"

using namespace swf;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_write_seeds DIR\n");
        return 1;
    }
    const uint8_t codings[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    for (uint8_t coding : codings) {
        Bytes data;
        for (int i = 0; i < 2048; ++i)
            data.push_back(static_cast<uint8_t>(128 + 100 * std::sin(i * 0.3)));
        if (coding == 2) data.insert(data.begin(), {0, 0, 0xFF, 0xFB, 0x90, 0x64});
        SoundFormat format{coding, 2, true, coding % 2 == 1};
        Bytes event = soundfixtures::movie(
            12, {{DefineSound{1, format, 1024, data}, StartSound{1, 1, "", {}}}, {}});
        SoundStreamHead head{2, format, format, 512};
        Bytes stream = soundfixtures::streamMovie(12, head, {data, data, data});
        for (const auto& [kind, bytes] : {std::pair{"event", event}, std::pair{"stream", stream}}) {
            std::string name =
                std::string(argv[1]) + "/sound-" + kind + "-" + std::to_string(coding) + ".swf";
            std::ofstream out(name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) return 1;
        }
    }
    return 0;
}
