/*
 * Turns a picture into the bytes of a one-image GIF through giflib, and can put those bytes in a
 * file. Encode splits the picture into three colour planes and lets giflib reduce them to palette
 * indices; EncodeIndexed then streams these through AppendBytes into a byte array.
 */
#include "tools/gifwriter/GifWriter.h"

#include <gif_lib.h>

#include <QFile>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// giflib calls this for its output. UserData is the pointer given to EGifOpen, and returning the
// full length reports success.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

void Check(int rc, const char* step) {
    if (rc != GIF_OK) throw std::runtime_error(std::string("GIF encoder: ") + step);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

QByteArray EncodeIndexed(QSize size, const std::vector<GifByteType>& pixels,
                         const GifColorType* palette) {
    // Declared before `gif` so it outlives it: when a Check throws, GifCloser still closes the
    // encoder, which may append here.
    QByteArray out;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, AppendBytes, &error));
    if (!gif) throw std::runtime_error("GIF encoder: cannot start");
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(256, palette),
                                                                     &GifFreeMapObject);
    Check(EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, 0, map.get()), "screen");
    // Having no colour map of its own, the image uses the screen's.
    Check(EGifPutImageDesc(gif.get(), 0, 0, size.width(), size.height(), false, nullptr), "image");
    for (int y = 0; y < size.height(); ++y)
        Check(EGifPutLine(gif.get(), const_cast<GifByteType*>(&pixels[y * size.width()]),
                          size.width()),
              "pixels");
    gif.reset();  // writes the trailer
    return out;
}

}  // namespace

QByteArray GifWriter::Encode(const QImage& picture) {
    // giflib's own median-cut quantizer keeps a gradient smooth where a
    // fixed colour cube would need heavy dithering.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int count = rgb.width() * rgb.height();
    std::vector<GifByteType> red(count), green(count), blue(count), pixels(count);
    // Pixels go row by row, as EncodeIndexed reads them: at width 10, i = 23 is x 3, y 2.
    for (int i = 0; i < count; ++i) {
        const QRgb p = rgb.pixel(i % rgb.width(), i / rgb.width());
        red[i] = qRed(p), green[i] = qGreen(p), blue[i] = qBlue(p);
    }
    // In: the most colours allowed; out: the number giflib chose. EncodeIndexed takes all 256
    // entries regardless.
    int colours = 256;
    GifColorType palette[256] = {};
    Check(GifQuantizeBuffer(rgb.width(), rgb.height(), &colours, red.data(), green.data(),
                            blue.data(), pixels.data(), palette),
          "palette");
    return EncodeIndexed(rgb.size(), pixels, palette);
}

void GifWriter::Write(const QString& path, const QImage& picture) {
    // Encoding comes first, so a picture that fails to encode leaves an existing file untouched.
    const QByteArray bytes = Encode(picture);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write GIF file " + path.toStdString());
}
