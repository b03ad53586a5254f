#include "platform/swf/VideoDecoder.h"

#include <cstring>

#include "platform/swf/Limits.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace swf {

namespace {
AVCodecID codecId(uint8_t codec) {
    switch (static_cast<VideoCodec>(codec)) {
        case VideoCodec::SorensonH263:
            return AV_CODEC_ID_FLV1;
        case VideoCodec::ScreenVideo:
            return AV_CODEC_ID_FLASHSV;
        case VideoCodec::ScreenVideo2:
            return AV_CODEC_ID_FLASHSV2;
        case VideoCodec::Vp6:
            return AV_CODEC_ID_VP6F;
        case VideoCodec::Vp6Alpha:
            return AV_CODEC_ID_VP6A;
    }
    return AV_CODEC_ID_NONE;
}

bool isVp6(uint8_t codec) {
    return codec == uint8_t(VideoCodec::Vp6) || codec == uint8_t(VideoCodec::Vp6Alpha);
}

// Picture type of a Sorenson H.263 header: after the start code, version,
// temporal reference and size code (and a custom size of 8 or 16 bits a side).
bool h263Key(const Bytes& d) {
    auto bits = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++at) v = v << 1 | ((d[at / 8] >> (7 - at % 8)) & 1);
        return v;
    };
    if (d.size() < 9) return false;
    uint32_t size = bits(30, 3);
    size_t at = 33 + (size == 0 ? 16 : size == 1 ? 32 : 0);
    return bits(at, 2) == 0;
}

// Screen video frames are blocks, each with its 16-bit length; an empty
// block is unchanged from the frame before. Version 2 blocks say in a flag
// byte when they are a difference or use the previous frame's data.
bool screenKey(const Bytes& d, bool version2) {
    if (d.size() < 4) return false;
    int blockW = ((d[0] >> 4) + 1) * 16, width = (d[0] & 0x0F) << 8 | d[1];
    int blockH = ((d[2] >> 4) + 1) * 16, height = (d[2] & 0x0F) << 8 | d[3];
    size_t at = 4;
    if (version2) {
        if (d.size() < 5 || (d[4] & 0x03)) return false;  // an I-frame image or a palette
        at = 5;
    }
    int64_t blocks = int64_t((width + blockW - 1) / blockW) * ((height + blockH - 1) / blockH);
    for (int64_t i = 0; i < blocks; ++i) {
        if (at + 2 > d.size()) return false;
        size_t size = size_t(d[at]) << 8 | d[at + 1];
        if (size == 0 || (version2 && (d[at + 2] & 0x07))) return false;
        at += 2 + size;
    }
    return blocks > 0 && at <= d.size();
}
}  // namespace

bool VideoDecoder::isKeyFrame(uint8_t codec, const Bytes& d) {
    switch (static_cast<VideoCodec>(codec)) {
        case VideoCodec::SorensonH263:
            return h263Key(d);
        case VideoCodec::ScreenVideo:
            return screenKey(d, false);
        case VideoCodec::ScreenVideo2:
            return screenKey(d, true);
        case VideoCodec::Vp6:
            // The crop byte, then the frame header whose top bit is 0 on key frames.
            return d.size() > 1 && !(d[1] & 0x80);
        case VideoCodec::Vp6Alpha:
            // The crop byte and the 24-bit offset of the alpha picture come first.
            return d.size() > 4 && !(d[4] & 0x80);
    }
    return false;
}

VideoDecoder::VideoDecoder(const DefineVideoStream& stream, const Bytes& first)
    : codec_(stream.codec) {
    const AVCodec* codec = avcodec_find_decoder(codecId(stream.codec));
    if (!codec) return;
    context_ = avcodec_alloc_context3(codec);
    if (!context_) return;
    // One thread decodes without delay: each frame comes out as it goes in.
    context_->thread_count = 1;
    context_->max_pixels = Limits::kMaxVideoPixels;
    context_->width = stream.width;
    context_->height = stream.height;
    if (stream.deblocking == 1) context_->skip_loop_filter = AVDISCARD_ALL;
    if (isVp6(codec_) && !first.empty()) {
        context_->extradata = static_cast<uint8_t*>(av_mallocz(1 + AV_INPUT_BUFFER_PADDING_SIZE));
        if (context_->extradata) {
            context_->extradata[0] = first[0];
            context_->extradata_size = 1;
        }
    }
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_ || avcodec_open2(context_, codec, nullptr) < 0)
        avcodec_free_context(&context_);
}

VideoDecoder::~VideoDecoder() {
    sws_freeContext(scaler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&context_);
}

void VideoDecoder::restart() {
    if (context_) avcodec_flush_buffers(context_);
}

bool VideoDecoder::decode(const Bytes& data, bool key, QImage& picture) {
    if (!context_) return false;
    // VP6 frames start with the crop byte the decoder was given at the start.
    size_t skip = isVp6(codec_) ? 1 : 0;
    if (data.size() <= skip) return false;
    if (av_new_packet(packet_, int(data.size() - skip)) < 0) return false;
    std::memcpy(packet_->data, data.data() + skip, data.size() - skip);
    if (key) packet_->flags |= AV_PKT_FLAG_KEY;
    int sent = avcodec_send_packet(context_, packet_);
    av_packet_unref(packet_);
    if (sent < 0) return false;
    if (avcodec_receive_frame(context_, frame_) < 0) return false;
    bool made = convert(picture);
    av_frame_unref(frame_);
    return made;
}

bool VideoDecoder::convert(QImage& picture) {
    int w = frame_->width, h = frame_->height;
    if (w <= 0 || h <= 0 || int64_t(w) * h > Limits::kMaxVideoPixels) return false;
    auto format = static_cast<AVPixelFormat>(frame_->format);
    scaler_ = sws_getCachedContext(scaler_, w, h, format, w, h, AV_PIX_FMT_BGRA, SWS_POINT, nullptr,
                                   nullptr, nullptr);
    if (!scaler_) return false;
    QImage out(w, h, QImage::Format_ARGB32);
    if (out.isNull()) return false;
    uint8_t* planes[4] = {out.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(out.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, planes, strides);
    // Only the VP6 alpha stream has pixels that are not opaque; opaque ones
    // are the same premultiplied.
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    if (d && (d->flags & AV_PIX_FMT_FLAG_ALPHA))
        picture = out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    else if (out.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
        picture = std::move(out);
    else
        return false;
    return !picture.isNull();
}

}  // namespace swf
