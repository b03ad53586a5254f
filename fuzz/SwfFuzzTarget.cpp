// libFuzzer target: reads any bytes as a movie, plays its first frames,
// draws each one small and decodes and mixes the sounds they start. Refusals (SwfError) are the
// expected outcome for most inputs; anything else the sanitizers or libFuzzer see is a fault.
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

#include "platform/sound/Mixer.h"
#include "platform/sound/MovieSound.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "platform/swf/SwfError.h"

namespace {
constexpr int kFramesDrawn = 3;
constexpr size_t kMixedPerFrame = 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto movie = swf::Movie::fromParsed(swf::MovieReader::read(swf::Bytes(data, data + size)));
        swf::MoviePlayer player(movie);
        swf::MovieRenderer renderer(movie);
        swf::Mixer mixer;
        swf::MovieSound sound(movie, mixer);
        std::vector<int16_t> mix(2 * kMixedPerFrame);
        QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
        for (int f = 0; f < kFramesDrawn; ++f) {
            sound.handle(player.takeSounds());
            mixer.render(mix.data(), kMixedPerFrame);
            QPainter p(&image);
            renderer.render(p, player, QRectF(0, 0, 64, 48));
            p.end();
            player.tick();
        }
    } catch (const swf::SwfError&) {
    }
    return 0;
}
