#pragma once

#include <QImage>
#include <memory>

#include "platform/swf/TagRecords.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace swf {

// Decodes the coded frames of one video stream, in order, with FFmpeg's
// decoder for its codec. The stream's deblocking flag 1 turns the codecs'
// loop filter off; the other values leave it as the stream codes it.
class VideoDecoder {
  public:
    // `first` is the stream's first coded frame: VP6 streams carry the
    // crop of their pictures in its first byte.
    VideoDecoder(const DefineVideoStream& stream, const Bytes& first);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Decodes the next coded frame into `picture` (premultiplied ARGB).
    // False when the frame is damaged or makes no picture; `picture` is then
    // left as it was.
    bool decode(const Bytes& data, bool key, QImage& picture);
    // Forgets the frames decoded so far, before starting again at a key frame.
    void restart();
    // Whether a coded frame can be decoded without the ones before it.
    static bool isKeyFrame(uint8_t codec, const Bytes& data);

  private:
    bool convert(QImage& picture);

    uint8_t codec_;
    AVCodecContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* scaler_ = nullptr;
};

}  // namespace swf
