#include "tests/swf/Fixtures.h"

#include <QBuffer>
#include <QImage>
#include <cmath>

#include "tests/swf/FixtureBuilders.h"
#include "tools/swfwriter/BitmapEncoder.h"
#include "tools/swfwriter/PathBuilder.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

Bytes strokeOrder(Compression c) {
    SwfWriter w(header(1006, 654, 24, c));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    PathBuilder outline;
    outline.fill1(1).line(1);
    wavyRing(outline, 503, 327, 250, 12, 160);
    outline.fill0(1).fill1(0);
    wavyRing(outline, 503, 327, 200, 10, 140);  // the hole
    w.add(shape(1, outline, {{solid({200, 200, 200, 255})}, {line(40, {60, 60, 60, 255})}}));
    PathBuilder stroke;
    stroke.fill1(1).rect(283 * px, 300 * px, 440 * px, 54 * px);
    w.add(shape(2, stroke, {{solid({220, 30, 30, 255})}, {}}));
    DefineMorphShape mask;
    mask.id = 3;
    mask.startBounds = {283 * px, 284 * px, 280 * px, 380 * px};
    mask.endBounds = {283 * px, 723 * px, 280 * px, 380 * px};
    mask.fills = {{solid({0, 0, 0, 255}), solid({0, 0, 0, 255})}};
    PathBuilder a, b;
    a.fill1(1).rect(283 * px, 280 * px, 1 * px, 100 * px);
    b.rect(283 * px, 280 * px, 440 * px, 100 * px);
    mask.startRecords = a.records();
    mask.endRecords = b.records();
    w.add(mask);
    w.add(place(1, 1));
    PlaceObject clip = place(2, 3);
    clip.ratio = 0;
    clip.clipDepth = 3;
    w.add(clip);
    w.add(place(3, 2));
    w.add(ShowFrame{});
    for (int f = 1; f < 24; ++f) {
        PlaceObject grow;
        grow.depth = 2;
        grow.move = true;
        grow.ratio = static_cast<uint16_t>(65535 * f / 23);
        w.add(grow);
        w.add(ShowFrame{});
    }
    return w.finish();
}

Bytes busy(Compression c) {
    SwfWriter w(header(1006, 654, 24, c));
    w.add(SetBackgroundColor{{20, 30, 60, 255}});
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[y * 64 + x] = ((x / 8 + y / 8) % 2) ? 0xFFFFCC00 : 0xFF3366FF;
    w.add(BitmapEncoder::lossless2(1, 64, 64, pixels));
    FillStyle linear, radial, focal, tiles;
    linear.kind = FillKind::LinearGradient;
    linear.gradient.matrix = at(40, 40, 0.02, 0.02);  // 16 px from centre to end
    linear.gradient.stops = {
        {0, {255, 0, 0, 255}}, {128, {0, 255, 0, 255}}, {255, {0, 0, 255, 255}}};
    radial = linear;
    radial.kind = FillKind::RadialGradient;
    radial.gradient.spread = SpreadMode::Reflect;
    focal = radial;
    focal.kind = FillKind::FocalGradient;
    focal.gradient.focalPoint = 0.6;
    tiles.kind = FillKind::RepeatingBitmap;
    tiles.bitmapId = 1;
    tiles.bitmapMatrix = at(0, 0, 10, 10);
    const FillStyle fills[] = {linear, radial, focal, tiles};
    for (int i = 0; i < 60; ++i) {
        PathBuilder p;
        p.fill1(1).line(1);
        wavyRing(p, 40, 40, 35, 6, 50);
        w.add(shape(static_cast<uint16_t>(10 + i), p,
                    {{fills[i % 4]}, {line(20, {255, 255, 255, 200})}}));
        w.add(place(static_cast<uint16_t>(1 + i), static_cast<uint16_t>(10 + i),
                    at((i % 10) * 100, (i / 10) * 105)));
    }
    w.add(ShowFrame{});
    return w.finish();
}

Bytes solidShapes() {
    SwfWriter w(header(200, 150));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(rect(1, 10, 10, 80, 60, {255, 0, 0, 255}));
    // A square with a square hole, its edges shared between two fills.
    PathBuilder p;
    p.fill1(1).rect(110 * px, 10 * px, 80 * px, 80 * px);
    p.fill1(0)
        .fill0(1)
        .moveTo(130 * px, 30 * px)
        .lineTo(170 * px, 30 * px)
        .lineTo(170 * px, 70 * px)
        .lineTo(130 * px, 70 * px)
        .lineTo(130 * px, 30 * px);
    w.add(shape(2, p, {{solid({0, 0, 255, 255})}, {}}));
    // Two fills meeting along one edge, drawn as a single path.
    PathBuilder q;
    q.fill1(1)
        .moveTo(10 * px, 100 * px)
        .lineTo(60 * px, 100 * px)
        .fill0(2)
        .lineTo(60 * px, 140 * px)
        .fill0(0)
        .fill1(1)
        .lineTo(10 * px, 140 * px)
        .lineTo(10 * px, 100 * px);
    q.fill1(2)
        .moveTo(60 * px, 100 * px)
        .lineTo(100 * px, 100 * px)
        .lineTo(100 * px, 140 * px)
        .lineTo(60 * px, 140 * px);
    w.add(shape(3, q, {{solid({0, 160, 0, 255}), solid({255, 200, 0, 128})}, {}}));
    w.add(place(1, 1));
    w.add(place(2, 2));
    w.add(place(3, 3));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes lines() {
    SwfWriter w(header(200, 150));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    LineStyle wide = line(200, {0, 0, 0, 255}), square = wide, bevel = wide,
              hair = line(0, {255, 0, 0, 255});
    square.startCap = square.endCap = CapStyle::Square;
    square.join = JoinStyle::Miter;
    square.miterLimit = 3;
    bevel.startCap = bevel.endCap = CapStyle::None;
    bevel.join = JoinStyle::Bevel;
    PathBuilder p;
    p.line(1).moveTo(20 * px, 20 * px).lineTo(80 * px, 20 * px).lineTo(50 * px, 60 * px);
    p.line(2).moveTo(120 * px, 20 * px).lineTo(180 * px, 20 * px).lineTo(150 * px, 60 * px);
    p.line(3).moveTo(20 * px, 90 * px).lineTo(80 * px, 90 * px).lineTo(50 * px, 130 * px);
    p.line(4).moveTo(120 * px, 90 * px).curveTo(150 * px, 150 * px, 180 * px, 90 * px);
    w.add(shape(1, p, {{}, {wide, square, bevel, hair}}, 4));
    w.add(place(1, 1));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes gradients() {
    SwfWriter w(header(300, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    const FillKind kinds[] = {FillKind::LinearGradient, FillKind::RadialGradient,
                              FillKind::FocalGradient};
    for (int i = 0; i < 3; ++i) {
        FillStyle g;
        g.kind = kinds[i];
        g.gradient.matrix = at(50 + i * 100, 50, 0.055, 0.055);  // 90 px across
        g.gradient.spread = i == 1 ? SpreadMode::Repeat : SpreadMode::Pad;
        g.gradient.interpolation = i == 2 ? InterpolationMode::LinearRgb : InterpolationMode::Rgb;
        g.gradient.focalPoint = 0.5;
        g.gradient.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
        PathBuilder p;
        p.fill1(1).rect((i * 100 + 5) * px, 5 * px, 90 * px, 90 * px);
        w.add(shape(static_cast<uint16_t>(i + 1), p, {{g}, {}}));
        w.add(place(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1)));
    }
    w.add(ShowFrame{});
    return w.finish();
}

Bytes bitmaps() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    std::vector<uint32_t> pixels(8 * 8);
    for (int i = 0; i < 64; ++i) pixels[i] = (i % 8 + i / 8) % 2 ? 0xFF000000 : 0x80FF0000;
    w.add(BitmapEncoder::lossless2(1, 8, 8, pixels));
    w.add(BitmapEncoder::colorMapped2(2, 2, 2, {0xFF00FF00, 0xFF0000FF}, {0, 1, 1, 0}));
    FillStyle clipped, repeating;
    clipped.kind = FillKind::HardClippedBitmap;
    clipped.bitmapId = 1;
    clipped.bitmapMatrix = at(10, 10, 100, 100);  // 5 px per bitmap pixel
    repeating.kind = FillKind::HardRepeatingBitmap;
    repeating.bitmapId = 2;
    repeating.bitmapMatrix = at(110, 10, 200, 200);
    PathBuilder a, b;
    a.fill1(1).rect(10 * px, 10 * px, 40 * px, 40 * px);
    b.fill1(1).rect(110 * px, 10 * px, 80 * px, 80 * px);
    w.add(shape(3, a, {{clipped}, {}}));
    w.add(shape(4, b, {{repeating}, {}}));
    w.add(place(1, 3));
    w.add(place(2, 4));
    w.add(ShowFrame{});
    return w.finish();
}

namespace {
Bytes jpegBytes(QColor color) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return Bytes(data.begin(), data.end());
}

// DefineBits keeps the quantisation and Huffman tables apart, in JPEGTables:
// both halves start with SOI and end with EOI, as the format has them.
std::pair<Bytes, Bytes> splitTables(const Bytes& jpeg) {
    Bytes tables{0xFF, 0xD8}, image{0xFF, 0xD8};
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at + 1] != 0xDA) {
        size_t length = 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
        Bytes& to = jpeg[at + 1] == 0xDB || jpeg[at + 1] == 0xC4 ? tables : image;
        to.insert(to.end(), jpeg.begin() + at, jpeg.begin() + std::min(jpeg.size(), at + length));
        at += length;
    }
    image.insert(image.end(), jpeg.begin() + std::min(at, jpeg.size()), jpeg.end());
    tables.insert(tables.end(), {0xFF, 0xD9});
    return {tables, image};
}
}  // namespace

Bytes jpegs() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    Bytes jpeg = jpegBytes(QColor(0, 128, 255));
    auto [tables, image] = splitTables(jpeg);
    w.add(JpegTables{tables});
    // An alpha JPEG holds its colours premultiplied: (0, 128, 255) at half alpha.
    DefineBitsJpeg bits{1, 1, image, {}, 0}, two{2, 2, jpeg, {}, 0};
    DefineBitsJpeg three{3, 3, jpegBytes(QColor(0, 64, 128)), {}, 0};
    three.alphaData = SwfWriter::zlibCompress(Bytes(16 * 16, 128));
    w.add(bits).add(two).add(three);
    for (uint16_t i = 0; i < 3; ++i) {
        FillStyle f;
        f.kind = FillKind::ClippedBitmap;
        f.bitmapId = i + 1;
        f.bitmapMatrix = at(10 + 65 * i, 20, 62.5, 62.5);  // a 16 px picture over 50 px: 1000 twips
        PathBuilder p;
        p.fill1(1).rect((10 + 65 * i) * px, 20 * px, 50 * px, 50 * px);
        w.add(shape(static_cast<uint16_t>(10 + i), p, {{f}, {}}));
        w.add(place(static_cast<uint16_t>(1 + i), static_cast<uint16_t>(10 + i)));
    }
    w.add(ShowFrame{});
    return w.finish();
}

Bytes morph() {
    SwfWriter w(header(200, 200));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    DefineMorphShape m;
    m.id = 1;
    m.startBounds = {0, 100 * px, 0, 100 * px};
    m.endBounds = {0, 200 * px, 0, 200 * px};
    m.fills = {{solid({255, 0, 0, 255}), solid({0, 0, 255, 255})}};
    PathBuilder s, e;
    s.fill1(1).rect(10 * px, 10 * px, 40 * px, 40 * px);
    e.moveTo(60 * px, 60 * px)
        .curveTo(200 * px, 60 * px, 190 * px, 60 * px)
        .lineTo(190 * px, 190 * px)
        .lineTo(60 * px, 190 * px)
        .lineTo(60 * px, 60 * px);
    m.startRecords = s.records();
    m.endRecords = e.records();
    w.add(m);
    for (int f = 0; f < 5; ++f) {
        PlaceObject p = place(1, 1);
        p.move = f > 0;
        if (f > 0) p.characterId.reset();
        p.ratio = static_cast<uint16_t>(65535 * f / 4);
        w.add(p);
        w.add(ShowFrame{});
    }
    return w.finish();
}

Bytes sprites() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(rect(1, 0, 0, 20, 20, {0, 128, 0, 255}));
    DefineSprite s;
    s.id = 2;
    s.frameCount = 3;
    s.tags = {{place(1, 1, at(0, 0))}, {ShowFrame{}},          {moveTo(1, at(30, 0))},
              {ShowFrame{}},           {moveTo(1, at(60, 0))}, {ShowFrame{}}};
    w.add(s);
    w.add(place(1, 2, at(10, 10)));
    w.add(place(2, 2, at(10, 60, 0.5, 0.5)));
    w.add(ShowFrame{});
    w.add(ShowFrame{});
    w.add(RemoveObject{2, 0, 2});
    w.add(ShowFrame{});
    w.add(ShowFrame{});
    return w.finish();
}

Bytes clipLayers() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    PathBuilder circle;
    circle.fill1(1);
    wavyRing(circle, 60, 50, 40, 0, 16);
    w.add(shape(1, circle, {{solid({0, 0, 0, 255})}, {}}));
    w.add(rect(2, 0, 0, 200, 100, {255, 0, 0, 255}));
    w.add(rect(3, 100, 0, 100, 50, {0, 0, 255, 255}));
    PlaceObject mask = place(1, 1);
    mask.clipDepth = 2;
    w.add(mask);
    w.add(place(2, 2));  // clipped to the circle
    w.add(place(3, 3));  // above the clip: whole
    w.add(ShowFrame{});
    return w.finish();
}

Bytes colorTransforms() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(rect(1, 0, 0, 50, 50, {200, 100, 50, 255}));
    DefineSprite s;
    s.id = 2;
    s.frameCount = 1;
    PlaceObject inner = place(1, 1);
    ColorTransform half;
    half.aMul = 128;
    inner.colorTransform = half;
    s.tags = {{inner}, {ShowFrame{}}};
    w.add(s);
    PlaceObject a = place(1, 1, at(10, 10));
    ColorTransform invert;
    invert.rMul = invert.gMul = invert.bMul = -256;
    invert.rAdd = invert.gAdd = invert.bAdd = 255;
    a.colorTransform = invert;
    w.add(a);
    PlaceObject b = place(2, 2, at(110, 10));
    ColorTransform blue;
    blue.bAdd = 200;
    b.colorTransform = blue;
    w.add(b);
    w.add(ShowFrame{});
    return w.finish();
}

const std::vector<Fixture>& all() {
    static const std::vector<Fixture> list = {
        {"stroke-order", strokeOrder(), 24},
        {"busy", busy(), 1},
        {"solid-shapes", solidShapes(), 1},
        {"lines", lines(), 1},
        {"gradients", gradients(), 1},
        {"bitmaps", bitmaps(), 1},
        {"jpegs", jpegs(), 1},
        {"morph", morph(), 5},
        {"sprites", sprites(), 4},
        {"clip-layers", clipLayers(), 1},
        {"color-transforms", colorTransforms(), 1},
        {"text", text(), 1},
        {"edit-text", editText(), 1},
        {"device-text", deviceText(), 1},
        {"device-static-text", deviceStaticText(), 1},
        {"button", button(), 1},
        {"actions", actions(), 4},
        {"unscaled-stage", unscaledStage(), 1},
        {"alpha-jpegs", alphaJpegs(), 1},
        {"gradient-edges", gradientEdges(), 1},
        {"blend-modes", blendModes(), 1},
        {"blend-in-layer", blendInLayer(), 1},
        {"filters-low", filters(1), 1},
        {"filters-high", filters(3), 1},
        {"gradient-filters", gradientFilters(), 1},
        {"filter-change", filterChange(), 2},
        {"glowing-stroke-order", glowingStrokeOrder(true), 24},
        {"strokes", strokes(), 1},
        {"non-scaling-stroke", nonScalingStroke(), 1},
        {"hinted-strokes", hintedStrokes(), 1},
        {"scaling-grid", scalingGrid(), 1},
    };
    static const std::vector<Fixture> withVideo = [] {
        std::vector<Fixture> out = list;
        for (const char* encoder : {"flv1", "flashsv", "flashsv2"})
            if (Bytes movie = video(encoder); !movie.empty())
                out.push_back({std::string("video-") + encoder, movie, 12});
        return out;
    }();
    return withVideo;
}

}  // namespace fixtures
