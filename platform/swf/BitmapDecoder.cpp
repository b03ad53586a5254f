#include "platform/swf/BitmapDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/swf/Decompressor.h"
#include "platform/swf/Limits.h"

namespace swf {

namespace {
// Old writers put an empty image (end, start markers) in front of the data.
Bytes stripBogusHeader(const Bytes& b) {
    static const uint8_t bogus[] = {0xFF, 0xD9, 0xFF, 0xD8};
    if (b.size() >= 4 && std::equal(bogus, bogus + 4, b.begin()))
        return Bytes(b.begin() + 4, b.end());
    return b;
}
}  // namespace

bool BitmapDecoder::sizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= Limits::kMaxBitmapSide &&
           height <= Limits::kMaxBitmapSide && width * height <= Limits::kMaxBitmapPixels;
}

QImage BitmapDecoder::jpeg(const DefineBitsJpeg& tag, const Bytes& jpegTables) {
    Bytes data = stripBogusHeader(tag.data);
    if (tag.version == 1) data = joinTables(stripBogusHeader(jpegTables), data);
    QImage image = decodeImage(data);
    if (!image.isNull() && tag.version >= 3 && !tag.alphaData.empty())
        applyAlpha(image, tag.alphaData);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// DefineBits holds only the frame; the tables live in JPEGTables. Joined,
// the tables' end marker and the frame's start marker go.
Bytes BitmapDecoder::joinTables(const Bytes& tables, const Bytes& data) {
    if (tables.size() < 2) return data;
    Bytes out(tables.begin(), tables.end() - 2);
    out.insert(out.end(), data.size() >= 2 ? data.begin() + 2 : data.end(), data.end());
    return out;
}

QImage BitmapDecoder::decodeImage(const Bytes& data) {
    QByteArray bytes(reinterpret_cast<const char*>(data.data()),
                     static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QSize size = reader.size();
    if (!sizeAllowed(size.width(), size.height())) return {};
    return reader.read();
}

// The colours of an alpha JPEG are stored premultiplied by the alpha, as
// those of lossless bitmaps are; a colour above its alpha is clamped.
void BitmapDecoder::applyAlpha(QImage& image, const Bytes& zlibAlpha) {
    size_t count = size_t(image.width()) * image.height();
    std::string problem;
    Bytes alpha = Decompressor::zlib(zlibAlpha.data(), zlibAlpha.size(), count, problem);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            size_t i = size_t(y) * image.width() + x;
            int a = i < alpha.size() ? alpha[i] : 255;
            line[x] = qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a),
                            std::min(qBlue(line[x]), a), a);
        }
    }
}

QImage BitmapDecoder::lossless(const DefineBitsLossless& tag) {
    if (!sizeAllowed(tag.width, tag.height)) return {};
    size_t stride = tag.format == LosslessFormat::ColorMapped8 ? (tag.width + 3u) & ~3u
                    : tag.format == LosslessFormat::Rgb15      ? (tag.width * 2u + 3u) & ~3u
                                                               : tag.width * 4u;
    size_t table = tag.format == LosslessFormat::ColorMapped8
                       ? size_t(tag.colorTableSize) * (tag.version == 2 ? 4 : 3)
                       : 0;
    std::string problem;
    Bytes raw = Decompressor::zlib(tag.zlibData.data(), tag.zlibData.size(),
                                   table + stride * tag.height, problem);
    raw.resize(table + stride * tag.height, 0);  // a short stream leaves the rest clear
    return tag.format == LosslessFormat::ColorMapped8 ? colorMapped(tag, raw) : direct(tag, raw);
}

QImage BitmapDecoder::colorMapped(const DefineBitsLossless& tag, const Bytes& raw) {
    int entry = tag.version == 2 ? 4 : 3;
    QVector<QRgb> palette(256, 0);
    for (int i = 0; i < tag.colorTableSize; ++i) {
        const uint8_t* c = raw.data() + i * entry;
        palette[i] = qRgba(c[0], c[1], c[2], entry == 4 ? c[3] : 255);  // premultiplied
    }
    QImage image(tag.width, tag.height, QImage::Format_ARGB32_Premultiplied);
    size_t stride = (tag.width + 3u) & ~3u, table = size_t(tag.colorTableSize) * entry;
    for (int y = 0; y < tag.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < tag.width; ++x) line[x] = palette[raw[table + y * stride + x]];
    }
    return image;
}

QImage BitmapDecoder::direct(const DefineBitsLossless& tag, const Bytes& raw) {
    QImage image(tag.width, tag.height, QImage::Format_ARGB32_Premultiplied);
    bool rgb15 = tag.format == LosslessFormat::Rgb15;
    size_t stride = rgb15 ? (tag.width * 2u + 3u) & ~3u : tag.width * 4u;
    for (int y = 0; y < tag.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint8_t* row = raw.data() + y * stride;
        for (int x = 0; x < tag.width; ++x) {
            if (rgb15) {
                unsigned v = row[2 * x] << 8 | row[2 * x + 1];
                line[x] =
                    qRgb((v >> 10 & 31) * 255 / 31, (v >> 5 & 31) * 255 / 31, (v & 31) * 255 / 31);
                continue;
            }
            const uint8_t* p = row + 4 * x;
            // Version 1 leaves the first byte unused: those bitmaps are opaque.
            uint8_t a = tag.version == 2 ? p[0] : 255;
            line[x] = qRgba(std::min(p[1], a), std::min(p[2], a), std::min(p[3], a), a);
        }
    }
    return image;
}

}  // namespace swf
