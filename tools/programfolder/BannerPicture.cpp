#include "tools/programfolder/BannerPicture.h"

#include <gif_lib.h>

#include <QLinearGradient>
#include <QPainter>
#include <memory>
#include <stdexcept>
#include <vector>

namespace programfolder {

namespace {

const QString kInvitation = QStringLiteral("更多儿童读物和识字卡片，请点击这里 »");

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

}  // namespace

QImage BannerPicture::Draw() const {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kWidth, 0);
    gradient.setColorAt(0, QColor(0xFF, 0xB3, 0x47));
    gradient.setColorAt(1, QColor(0xFF, 0xE8, 0xA8));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    double width = 0;
    const QPainterPath text = ToPainterPath(font_.Line(kInvitation, 16, &width));
    painter.translate((kWidth - width) / 2, 18);
    painter.fillPath(text, QColor(0x8B, 0x1A, 0x1A));
    return image;
}

QByteArray BannerPicture::EncodeGif(const QImage& image) {
    // giflib's own median-cut quantizer keeps the gradient smooth where a
    // fixed colour cube would need heavy dithering.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int count = rgb.width() * rgb.height();
    std::vector<GifByteType> red(count), green(count), blue(count), pixels(count);
    for (int i = 0; i < count; ++i) {
        const QRgb p = rgb.pixel(i % rgb.width(), i / rgb.width());
        red[i] = qRed(p), green[i] = qGreen(p), blue[i] = qBlue(p);
    }
    int colours = 256;
    GifColorType palette[256] = {};
    Check(GifQuantizeBuffer(rgb.width(), rgb.height(), &colours, red.data(), green.data(),
                            blue.data(), pixels.data(), palette),
          "palette");
    return Encode(rgb.size(), pixels, palette);
}

QByteArray BannerPicture::Encode(QSize size, const std::vector<GifByteType>& pixels,
                                 const GifColorType* palette) {
    QByteArray out;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, AppendBytes, &error));
    if (!gif) throw std::runtime_error("GIF encoder: cannot start");
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(256, palette),
                                                                     &GifFreeMapObject);
    Check(EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, 0, map.get()), "screen");
    Check(EGifPutImageDesc(gif.get(), 0, 0, size.width(), size.height(), false, nullptr), "image");
    for (int y = 0; y < size.height(); ++y)
        Check(EGifPutLine(gif.get(), const_cast<GifByteType*>(&pixels[y * size.width()]),
                          size.width()),
              "pixels");
    gif.reset();  // writes the trailer
    return out;
}

}  // namespace programfolder
