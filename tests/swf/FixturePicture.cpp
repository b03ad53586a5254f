#include <QBuffer>
#include <QImage>

#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/BitmapEncoder.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

namespace {

// A 32 px picture whose colours change across and down, so a bitmap drawn
// as one flat colour, or with its alpha in the wrong place, shows.
Bytes pictureJpeg() {
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(x * 8, 255 - y * 8, 128));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return Bytes(data.begin(), data.end());
}

// Alpha rising from left to right, with an opaque bottom quarter.
Bytes alphaRamp() {
    Bytes alpha(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) alpha[y * 32 + x] = y >= 24 ? 255 : uint8_t(x * 255 / 31);
    return SwfWriter::zlibCompress(alpha);
}

// Blue and yellow bars behind the pictures, so their alpha shows.
DefineShape bars(uint16_t id, int width, int height) {
    PathBuilder p;
    p.fill1(1);
    for (int x = 0; x < width; x += 20) p.rect(x * px, 0, 10 * px, height * px);
    return shape(id, p, {{solid({40, 40, 200, 255})}, {}});
}

DefineShape bitmapSquare(uint16_t id, uint16_t bitmap, FillKind kind, int x, int y, int side,
                         double scale) {
    FillStyle f;
    f.kind = kind;
    f.bitmapId = bitmap;
    f.bitmapMatrix = at(x, y, scale * px, scale * px);
    PathBuilder p;
    p.fill1(1).rect(x * px, y * px, side * px, side * px);
    return shape(id, p, {{f}, {}});
}

FillStyle gradientOf(FillKind kind, std::vector<GradientStop> stops, double x) {
    FillStyle g;
    g.kind = kind;
    g.gradient.matrix = at(x, 50, 0.05, 0.05);
    g.gradient.focalPoint = 0.5;
    g.gradient.stops = std::move(stops);
    return g;
}

}  // namespace

Bytes alphaJpegs() {
    SwfWriter w(header(300, 150));
    w.add(SetBackgroundColor{{255, 255, 220, 255}});
    w.add(bars(1, 300, 150));
    w.add(place(1, 1));
    DefineBitsJpeg three{3, 2, pictureJpeg(), alphaRamp(), 0};
    DefineBitsJpeg four{4, 3, pictureJpeg(), alphaRamp(), 0x0100};
    w.add(three).add(four);
    w.add(bitmapSquare(4, 2, FillKind::ClippedBitmap, 10, 10, 128, 4));
    w.add(bitmapSquare(5, 3, FillKind::HardClippedBitmap, 160, 10, 128, 4));
    w.add(place(2, 4)).add(place(3, 5));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes gradientEdges() {
    SwfWriter w(header(400, 200));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(bars(1, 400, 200));
    w.add(place(1, 1));
    const FillStyle gradients[] = {
        gradientOf(FillKind::LinearGradient, {}, 50),
        gradientOf(FillKind::LinearGradient, {{128, {0, 160, 0, 255}}}, 150),
        gradientOf(FillKind::RadialGradient, {{200, {200, 0, 0, 160}}}, 250),
        gradientOf(FillKind::FocalGradient, {}, 350),
    };
    for (uint16_t i = 0; i < 4; ++i) {
        PathBuilder p;
        p.fill1(1).rect((i * 100 + 10) * px, 10 * px, 80 * px, 80 * px);
        w.add(shape(uint16_t(10 + i), p, {{gradients[i]}, {}}));
        w.add(place(uint16_t(2 + i), uint16_t(10 + i)));
    }
    // Distinct edge colours: outside the picture a clipped fill repeats them.
    std::vector<uint32_t> pixels(4 * 4, 0xFFFFFFFF);
    for (int i = 0; i < 4; ++i) {
        pixels[i] = 0xFFFF0000;          // top red
        pixels[12 + i] = 0xFF0000FF;     // bottom blue
        pixels[i * 4] = 0xFF00C000;      // left green
        pixels[i * 4 + 3] = 0x80000000;  // right half-transparent black
    }
    w.add(BitmapEncoder::lossless2(20, 4, 4, pixels));
    const FillKind kinds[] = {FillKind::ClippedBitmap, FillKind::HardClippedBitmap};
    for (uint16_t i = 0; i < 2; ++i) {
        FillStyle f;
        f.kind = kinds[i];
        f.bitmapId = 20;
        f.bitmapMatrix = at(40 + i * 200, 130, 10 * px, 10 * px);
        PathBuilder p;
        p.fill1(1).rect((10 + i * 200) * px, 105 * px, 180 * px, 90 * px);
        w.add(shape(uint16_t(21 + i), p, {{f}, {}}));
        w.add(place(uint16_t(6 + i), uint16_t(21 + i)));
    }
    w.add(ShowFrame{});
    return w.finish();
}

}  // namespace fixtures
