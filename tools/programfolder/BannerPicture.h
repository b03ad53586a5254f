#pragma once

#include <QImage>

#include "tools/programfolder/GlyphOutliner.h"

namespace programfolder {

// The start screen's banner strip: a warm gradient with a line that invites
// a click, drawn from the Chinese font's glyph outlines so it looks the same
// on every machine; the builder stores it as a GIF.
class BannerPicture {
  public:
    static constexpr int kWidth = 448;
    static constexpr int kHeight = 25;

    explicit BannerPicture(const GlyphOutliner& font) : font_(font) {}
    QImage Draw() const;

  private:
    const GlyphOutliner& font_;
};

}  // namespace programfolder
