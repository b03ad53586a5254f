// libFuzzer target: reads any bytes as a movie, plays its first frames,
// draws each one small and decodes and mixes the sounds they start; then
// runs the same bytes as one block of actions in the script machine, with a
// small action budget, since few inputs get past the reader into scripts. Refusals (SwfError) are
// the expected outcome for most inputs; anything else the sanitizers or libFuzzer see is a fault.
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

#include "platform/sound/Mixer.h"
#include "platform/sound/MovieSound.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "platform/swf/SwfError.h"
#include "platform/swf/avm1/Vm.h"

namespace {
constexpr int kFramesDrawn = 3;
constexpr size_t kMixedPerFrame = 1024;
constexpr int kActionBudget = 20'000;

// The first byte picks the format version, whose rules differ.
void runAsActions(const uint8_t* data, size_t size) {
    if (size < 2) return;
    swf::avm1::Vm vm(1 + data[0] % 10);
    vm.limits().actionsPerRun = kActionBudget;
    vm.limits().maxObjects = 200'000;
    vm.limits().maxStringLength = 1 << 20;
    vm.limits().maxArrayLength = 100'000;
    auto code = std::make_shared<const std::vector<uint8_t>>(data + 1, data + size);
    swf::avm1::Object* timeline = vm.newObject();
    vm.runBlock(code, timeline);
    vm.resetBudget();
    vm.runTimers();
}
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
    runAsActions(data, size);
    return 0;
}
