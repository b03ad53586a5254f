#pragma once

#include <gif_lib.h>

#include <QByteArray>
#include <QImage>
#include <vector>

#include "tools/programfolder/GlyphOutliner.h"

namespace programfolder {

// The start screen's banner strip: a warm gradient with a line that invites
// a click, drawn from the Chinese font's glyph outlines so it looks the same
// on every machine, and stored as a GIF.
class BannerPicture {
  public:
    static constexpr int kWidth = 448;
    static constexpr int kHeight = 25;

    explicit BannerPicture(const GlyphOutliner& font) : font_(font) {}
    QImage Draw() const;
    // A single-image GIF with a 256-colour palette; throws std::runtime_error
    // if giflib refuses.
    static QByteArray EncodeGif(const QImage& image);

  private:
    static QByteArray Encode(QSize size, const std::vector<GifByteType>& pixels,
                             const GifColorType* palette);

    const GlyphOutliner& font_;
};

}  // namespace programfolder
