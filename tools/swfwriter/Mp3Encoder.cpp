/*
 * Runs the LAME encoder once over a whole mono clip and returns the bare MP3 frames with their
 * delay. openEncoder() sets up a LAME handle, then encode() feeds it the samples in one call and
 * flushes it. A failure LAME reports at one of these steps becomes an exception.
 */
#include "tools/swfwriter/Mp3Encoder.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>

namespace swf {

namespace {

constexpr int kDecoderDelay = 529;

// Lets unique_ptr close the encoder, also when a later check throws.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

Lame openEncoder(int rate, int kbps) {
    Lame lame(lame_init());
    if (!lame) throw std::runtime_error("MP3: cannot start the LAME encoder");
    lame_global_flags* f = lame.get();
    lame_set_num_channels(f, 1);
    lame_set_mode(f, MONO);
    lame_set_in_samplerate(f, rate);
    // Set to the input rate so that LAME does not choose an output rate of its own and resample.
    lame_set_out_samplerate(f, rate);
    lame_set_VBR(f, vbr_off);
    lame_set_brate(f, kbps);
    lame_set_quality(f, 2);
    // A movie's sound is bare frames: no Xing/LAME tag frame, no ID3.
    lame_set_bWriteVbrTag(f, 0);
    lame_set_write_id3tag_automatic(f, 0);
    // Must come after the settings above and before the first samples, as this is where LAME takes
    // them up.
    if (lame_init_params(f) < 0)
        throw std::runtime_error("MP3: LAME refuses " + std::to_string(rate) + " Hz at " +
                                 std::to_string(kbps) + " kbit/s");
    return lame;
}

}  // namespace

Mp3Encoder::Coded Mp3Encoder::encode(const std::vector<int16_t>& samples, int rate, int kbps) {
    if (rate != 11'025 && rate != 22'050 && rate != 44'100)
        throw std::invalid_argument("MP3 in a movie runs at 11025, 22050 or 44100 Hz, not " +
                                    std::to_string(rate));
    Lame lame = openEncoder(rate, kbps);
    // LAME's own bound for the output of one call, and room for the flush.
    Bytes out(samples.size() * 5 / 4 + 7200 + 7200);
    auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples.data()));
    // With one channel set, the same buffer serves as left and right.
    int written = lame_encode_buffer(lame.get(), pcm, pcm, static_cast<int>(samples.size()),
                                     out.data(), static_cast<int>(out.size()));
    if (written < 0)
        throw std::runtime_error("MP3: encoding failed (" + std::to_string(written) + ")");
    // LAME holds samples back until a frame is full; the flush puts the rest right behind the
    // bytes already written.
    int flushed =
        lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0)
        throw std::runtime_error("MP3: flushing failed (" + std::to_string(flushed) + ")");
    // The buffer was sized for the worst case, 69525 bytes for 44100 samples; only the bytes
    // written stay.
    out.resize(static_cast<size_t>(written + flushed));
    Coded coded;
    coded.frames = std::move(out);
    // LAME's usual encoder delay of 576 makes this 1105.
    coded.delay = static_cast<uint16_t>(lame_get_encoder_delay(lame.get()) + kDecoderDelay);
    return coded;
}

std::string Mp3Encoder::version() {
    return std::string("LAME ") + get_lame_short_version();
}

}  // namespace swf
