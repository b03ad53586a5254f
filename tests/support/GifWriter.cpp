/*
 * Reduces the picture to at most 256 indexed colours, then hands palette, headers and pixel rows
 * to giflib. A failed write step skips the rest, and its exception follows only after the map is
 * freed and the file closed.
 */
#include "tests/support/GifWriter.h"

#include <gif_lib.h>

#include <stdexcept>
#include <vector>

void GifWriter::Write(const QString& path, const QImage& picture) {
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    // giflib wants a colour count that is a power of two, so a picture with 3 colours still gets
    // 256 entries, the other 253 black.
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    for (int i = 0; i < indexed.colorCount() && i < 256; ++i) {
        const QRgb rgb = indexed.color(i);
        colours[i] = {static_cast<GifByteType>(qRed(rgb)), static_cast<GifByteType>(qGreen(rgb)),
                      static_cast<GifByteType>(qBlue(rgb))};
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) throw std::runtime_error("cannot create GIF file");
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    bool ok =
        EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    // Row by row, because QImage pads scan lines to four bytes: a 5-pixel row occupies 8.
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)),
                         indexed.width()) == GIF_OK;
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    if (!ok) throw std::runtime_error("cannot write GIF file");
}
