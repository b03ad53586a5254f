/*
 * Turns coded sound into 44.1 kHz stereo in three stages: bytes are cut into packets, the codec
 * turns packets into frames, and the resampler turns frames into output samples. decode() may be
 * called repeatedly, with parser, codec and resampler keeping their state in between, and finish()
 * drains the stages in that same order at the end. A false result from the inner steps stops the
 * loops above them, either because the frame cap is reached or because decoding cannot go on.
 * Errors are counted over the decoder's whole life.
 */
#include "platform/sound/SoundDecoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace swf {

namespace {
constexpr int kMaxErrors = 64;       // damaged packets before a sound is given up
constexpr size_t kNellyBlock = 64;   // bytes per Nellymoser block of 256 samples
constexpr size_t kMaxAdpcmBits = 2;  // fewest bits per ADPCM sample

// An unlisted coding gives AV_CODEC_ID_NONE, for which open() finds no decoder and records the
// problem.
AVCodecID codecOf(const SoundFormat& f) {
    switch (static_cast<SoundCoding>(f.coding)) {
        case SoundCoding::PcmNative:
        case SoundCoding::PcmLittleEndian:
            return f.sixteenBit ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
        case SoundCoding::Adpcm:
            return AV_CODEC_ID_ADPCM_SWF;
        case SoundCoding::Mp3:
            return AV_CODEC_ID_MP3;
        case SoundCoding::Nellymoser16k:
        case SoundCoding::Nellymoser8k:
        case SoundCoding::Nellymoser:
            return AV_CODEC_ID_NELLYMOSER;
        case SoundCoding::ALaw:
            return AV_CODEC_ID_PCM_ALAW;
        case SoundCoding::MuLaw:
            return AV_CODEC_ID_PCM_MULAW;
        case SoundCoding::Speex:
            return AV_CODEC_ID_SPEEX;
    }
    return AV_CODEC_ID_NONE;
}

// Codings that are mono whatever the format's channel bit says.
bool alwaysMono(const SoundFormat& f) {
    switch (static_cast<SoundCoding>(f.coding)) {
        case SoundCoding::Nellymoser16k:
        case SoundCoding::Nellymoser8k:
        case SoundCoding::Nellymoser:
        case SoundCoding::Speex:
        case SoundCoding::ALaw:
        case SoundCoding::MuLaw:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Some codings fix their own rate, whatever the format's rate field says; the rest look it up in
// the table.
int SoundDecoder::sourceRate(const SoundFormat& f) {
    switch (static_cast<SoundCoding>(f.coding)) {
        case SoundCoding::Nellymoser16k:
        case SoundCoding::Speex:
            return 16'000;
        case SoundCoding::Nellymoser8k:
        case SoundCoding::ALaw:
        case SoundCoding::MuLaw:
            return 8'000;
        default:
            break;
    }
    static constexpr int kRates[] = {5'512, 11'025, 22'050, 44'100};
    // The mask keeps the index within the four entries.
    return kRates[f.rate & 3];
}

SoundDecoder::SoundDecoder(const SoundFormat& format) {
    if (!open(format)) {
        // Freeing also sets codec_ to null, which is what makes valid() false; the other members
        // stay null, and the destructor copes with that.
        avcodec_free_context(&codec_);
        return;
    }
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    // MP3 bytes are not cut at frame borders, so a parser has to find the frames before the codec
    // sees them.
    if (codecOf(format) == AV_CODEC_ID_MP3) parser_ = av_parser_init(AV_CODEC_ID_MP3);
    if (codecOf(format) == AV_CODEC_ID_NELLYMOSER) fixedPacket_ = kNellyBlock;
    adpcm_ = codecOf(format) == AV_CODEC_ID_ADPCM_SWF;
    // Without a packet or frame to work with the decoder counts as invalid, like one that failed
    // to open.
    if (!packet_ || !frame_) avcodec_free_context(&codec_);
}

SoundDecoder::~SoundDecoder() {
    if (parser_) av_parser_close(parser_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    swr_free(&swr_);
    avcodec_free_context(&codec_);
}

bool SoundDecoder::open(const SoundFormat& format) {
    const AVCodec* codec = avcodec_find_decoder(codecOf(format));
    if (!codec) {
        problem_ = "no decoder for sound format " + std::to_string(format.coding);
        return false;
    }
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_) return false;
    // Rate and channel layout must be set before avcodec_open2(), because raw codings such as PCM
    // carry neither in their bytes.
    codec_->sample_rate = sourceRate(format);
    av_channel_layout_default(&codec_->ch_layout, format.stereo && !alwaysMono(format) ? 2 : 1);
    if (avcodec_open2(codec_, codec, nullptr) < 0) {
        problem_ = std::string("cannot open the ") + codec->name + " decoder";
        return false;
    }
    return true;
}

bool SoundDecoder::decode(const uint8_t* data, size_t size, std::vector<int16_t>& out,
                          size_t maxFrames) {
    if (!valid()) return false;
    if (adpcm_) {
        // One ADPCM packet decodes whole: keep it within what the cap can use.
        size_t channels = static_cast<size_t>(codec_->ch_layout.nb_channels);
        size_t samples = maxFrames * static_cast<size_t>(codec_->sample_rate) / kRate + 4096;
        size = std::min(size, samples * channels * kMaxAdpcmBits / 8 + 64);
    }
    // Decoders may read a little past the end: give them zeroed padding.
    padded_.assign(data, data + size);
    // size still counts only the real bytes, so the loop below never sends the padding as sound.
    padded_.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    const uint8_t* p = padded_.data();
    bool ok = true;
    while (size > 0 && ok && out.size() / 2 < maxFrames) {
        if (parser_) {
            uint8_t* frame = nullptr;
            int frameSize = 0;
            // The parser takes in bytes and sets frameSize only when a frame is complete. The
            // start of an MP3 frame cut off by the end of a block stays in the parser and is
            // completed by the next decode() call. The limit on each piece keeps the length within
            // an int.
            int used = av_parser_parse2(parser_, codec_, &frame, &frameSize, p,
                                        static_cast<int>(std::min<size_t>(size, 1 << 20)),
                                        AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            // No progress would otherwise repeat the same call forever.
            if (used <= 0) break;
            p += used, size -= static_cast<size_t>(used);
            if (frameSize > 0)
                ok = sendPacket(frame, static_cast<size_t>(frameSize), out, maxFrames);
            continue;
        }
        // Codings without a fixed block go to the codec as one packet. With blocks of 64 bytes,
        // 200 bytes make three packets and the last 8 are dropped.
        size_t n = fixedPacket_ ? fixedPacket_ : size;
        if (n > size) break;  // a partial block decodes to nothing
        ok = sendPacket(p, n, out, maxFrames);
        p += n, size -= n;
    }
    // errors_ is never reset, so after one damaged packet each later call returns false too, even
    // when it appended good frames.
    return ok && errors_ == 0;
}

// Meant as the last call on a decoder: once the codec has been told to drain, it accepts no
// further packets.
bool SoundDecoder::finish(std::vector<int16_t>& out, size_t maxFrames) {
    if (!valid()) return false;
    if (parser_) {
        uint8_t* frame = nullptr;
        int frameSize = 0;
        // An empty input makes the parser hand out the last frame it was holding while waiting for
        // the next one.
        av_parser_parse2(parser_, codec_, &frame, &frameSize, nullptr, 0, AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        if (frameSize > 0) sendPacket(frame, static_cast<size_t>(frameSize), out, maxFrames);
    }
    // A null packet puts the codec in drain mode, and receive() then collects its delayed frames.
    if (avcodec_send_packet(codec_, nullptr) >= 0) receive(out, maxFrames);
    // Null input flushes the samples the resampler still holds back. There is no resampler if no
    // frame was ever decoded.
    if (swr_ && out.size() / 2 < maxFrames) convert(nullptr, 0, out, maxFrames);
    return errors_ == 0;
}

bool SoundDecoder::sendPacket(const uint8_t* data, size_t size, std::vector<int16_t>& out,
                              size_t maxFrames) {
    if (errors_ >= kMaxErrors) return false;
    packet_->data = const_cast<uint8_t*>(data);
    packet_->size = static_cast<int>(size);
    int rc = avcodec_send_packet(codec_, packet_);
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
        fail("damaged sound data");
        // A single bad packet is skipped and decoding goes on; only the 64th error ends the sound.
        return errors_ < kMaxErrors;
    }
    return receive(out, maxFrames);
}

// Takes out every frame the codec has ready, as one packet may give none or several. True means
// the codec wants more input or is fully drained.
bool SoundDecoder::receive(std::vector<int16_t>& out, size_t maxFrames) {
    while (true) {
        int rc = avcodec_receive_frame(codec_, frame_);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            fail("damaged sound data");
            return errors_ < kMaxErrors;
        }
        bool ok = prepareResampler() && convert(const_cast<const uint8_t**>(frame_->extended_data),
                                                frame_->nb_samples, out, maxFrames);
        // Released before the result is tested, so the frame's buffers are let go on failure as
        // well.
        av_frame_unref(frame_);
        if (!ok) return false;
    }
}

// One resampler per input shape; an MP3 stream may change shape midway.
bool SoundDecoder::prepareResampler() {
    int channels = frame_->ch_layout.nb_channels;
    // While the shape stays the same the resampler must be kept, as it holds samples that carry
    // over from one frame to the next.
    if (swr_ && channels == inChannels_ && frame_->sample_rate == inRate_ &&
        frame_->format == inFormat_)
        return true;
    // Also sets swr_ to null, so if the set-up below fails the next frame cannot match the
    // recorded shape and tries again.
    swr_free(&swr_);
    inChannels_ = channels, inRate_ = frame_->sample_rate, inFormat_ = frame_->format;
    if (channels < 1 || inRate_ < 1000 || inRate_ > 192'000) {
        fail("sound with an impossible shape");
        return false;
    }
    // Mono stays mono through the resampler and is copied to both sides at
    // full level, as a mono sound is heard.
    outChannels_ = channels == 1 ? 1 : 2;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, outChannels_);
    if (swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_S16, kRate, &frame_->ch_layout,
                            static_cast<AVSampleFormat>(inFormat_), inRate_, 0, nullptr) < 0 ||
        swr_init(swr_) < 0) {
        // A resampler that was not set up must not remain, since finish() flushes whichever one it
        // finds.
        swr_free(&swr_);
        fail("cannot resample the sound");
        return false;
    }
    return true;
}

bool SoundDecoder::convert(const uint8_t** in, int inFrames, std::vector<int16_t>& out,
                           size_t maxFrames) {
    // An upper bound that includes samples held from earlier calls; the true count is the result
    // of swr_convert().
    int room = swr_get_out_samples(swr_, inFrames);
    if (room <= 0) return true;
    converted_.resize(static_cast<size_t>(room) * static_cast<size_t>(outChannels_));
    auto* dst = reinterpret_cast<uint8_t*>(converted_.data());
    int n = swr_convert(swr_, &dst, room, in, inFrames);
    if (n < 0) {
        fail("cannot resample the sound");
        return false;
    }
    size_t have = out.size() / 2;
    // With 90 frames in out, a cap of 100 and 30 converted, 10 are taken; with out already full,
    // none.
    size_t take = std::min(static_cast<size_t>(n), maxFrames > have ? maxFrames - have : 0);
    for (size_t i = 0; i < take; ++i) {
        int16_t left = converted_[i * static_cast<size_t>(outChannels_)];
        out.push_back(left);
        // out is always stereo, so a mono sample is written twice, while stereo takes the second
        // of each converted pair.
        out.push_back(outChannels_ == 1 ? left : converted_[i * 2 + 1]);
    }
    // False when the cap cut frames off, which ends the loops in receive() and decode() without
    // counting an error.
    return take == static_cast<size_t>(n);
}

// Keeps only the latest message, while the count covers every failure so far.
void SoundDecoder::fail(const std::string& what) {
    ++errors_;
    problem_ = what;
}

}  // namespace swf
