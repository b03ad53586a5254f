#pragma once

#include <QImage>

#include "platform/swf/TagRecords.h"

namespace swf {

// Turns bitmap records into images, within the bitmap limits. A bitmap that
// is too large or cannot be decoded gives a null image: it draws nothing.
class BitmapDecoder {
  public:
    static QImage jpeg(const DefineBitsJpeg& tag, const Bytes& jpegTables);
    static QImage lossless(const DefineBitsLossless& tag);

  private:
    static QImage decodeImage(const Bytes& data);
    static Bytes joinTables(const Bytes& tables, const Bytes& data);
    static void applyAlpha(QImage& image, const Bytes& zlibAlpha);
    static bool sizeAllowed(int64_t width, int64_t height);
    static QImage colorMapped(const DefineBitsLossless& tag, const Bytes& raw);
    static QImage direct(const DefineBitsLossless& tag, const Bytes& raw);
};

}  // namespace swf
