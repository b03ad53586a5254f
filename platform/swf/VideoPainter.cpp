/*
 * Draws video frames through one VideoPlayback per stream, created at the first draw and keyed by
 * the definition's address, so definitions must outlive the painter.
 */
#include "platform/swf/VideoPainter.h"

#include "platform/swf/PaintBuilder.h"

namespace swf {

// A stream without its smoothing flag is scaled by whole pixels, as at low
// quality.
void VideoPainter::draw(QPainter& p, const VideoDef& video, uint16_t frame, const CxForm& cx,
                        bool high) {
    auto& playback = playing_[&video];
    if (!playback) playback = std::make_unique<VideoPlayback>(video);
    const QImage* picture = playback->picture(frame);
    if (!picture) return;
    // Object space is in twips, 20 to a pixel: a 320 x 240 stream covers 6400 x 4800.
    QRectF area(0, 0, video.stream.width * 20.0, video.stream.height * 20.0);
    // Keeps the smoothing hint from reaching later drawing.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, high && video.stream.smoothing);
    p.drawImage(area,
                ColorMath::isIdentity(cx) ? *picture : PaintBuilder::transformed(*picture, cx));
    p.restore();
}

std::vector<std::string> VideoPainter::problems() const {
    std::vector<std::string> out;
    for (const auto& [video, playback] : playing_)
        out.insert(out.end(), playback->problems().begin(), playback->problems().end());
    return out;
}

}  // namespace swf
