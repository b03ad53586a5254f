#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/BitmapEncoder.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

namespace {

LineStyle thick(CapStyle cap, JoinStyle join, double miterLimit = 3) {
    LineStyle l = line(16 * px, {30, 60, 160, 255});
    l.startCap = l.endCap = cap;
    l.join = join;
    l.miterLimit = miterLimit;
    return l;
}

// An open zigzag with one sharp and one wide corner, from (x, y).
DefineShape zigzag(uint16_t id, int x, int y, LineStyle style) {
    PathBuilder p;
    p.line(1).moveTo(x * px, (y + 60) * px);
    p.lineTo((x + 25) * px, y * px).lineTo((x + 40) * px, (y + 60) * px);
    p.lineTo((x + 80) * px, (y + 30) * px);
    return shape(id, p, {{}, {style}}, 4);
}

// A square outline of `side` pixels at the origin, for placing scaled.
DefineShape square(uint16_t id, int side, LineStyle style) {
    PathBuilder p;
    p.line(1).rect(0, 0, side * px, side * px);
    return shape(id, p, {{}, {style}}, 4);
}

}  // namespace

Bytes strokes() {
    SwfWriter w(header(400, 300));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    const std::pair<CapStyle, JoinStyle> kinds[] = {{CapStyle::None, JoinStyle::Miter},
                                                    {CapStyle::Round, JoinStyle::Round},
                                                    {CapStyle::Square, JoinStyle::Bevel}};
    uint16_t id = 1;
    for (int i = 0; i < 3; ++i) {
        w.add(zigzag(id, 20 + i * 125, 20, thick(kinds[i].first, kinds[i].second)));
        w.add(place(id, id));
        ++id;
    }
    // Miters cut at a limit of 1 and kept whole at 10.
    w.add(zigzag(id, 20, 120, thick(CapStyle::None, JoinStyle::Miter, 1)));
    w.add(place(id, id));
    ++id;
    w.add(zigzag(id, 145, 120, thick(CapStyle::None, JoinStyle::Miter, 10)));
    w.add(place(id, id));
    ++id;
    // A stroke filled with a gradient from red to green.
    LineStyle graded = thick(CapStyle::Round, JoinStyle::Round);
    FillStyle g;
    g.kind = FillKind::LinearGradient;
    g.gradient.matrix = at(310, 150, 0.005, 0.005);
    g.gradient.stops = {{0, {220, 0, 0, 255}}, {255, {0, 180, 0, 255}}};
    graded.fill = g;
    w.add(zigzag(id, 270, 120, graded));
    w.add(place(id, id));
    ++id;
    // A 2 px outline four times its size.
    w.add(square(id, 20, line(2 * px, {0, 0, 0, 255})));
    w.add(place(id, id, at(20, 210, 4, 4)));
    ++id;
    // A hairline (width 0) at the same zoom stays one pixel wide.
    w.add(square(id, 20, line(0, {0, 0, 0, 255})));
    w.add(place(id, id, at(220, 210, 4, 4)));
    ++id;
    // Flat at its start (310, 280), round at its end (390, 250).
    LineStyle mixed = thick(CapStyle::None, JoinStyle::Round);
    mixed.endCap = CapStyle::Round;
    w.add(zigzag(id, 310, 220, mixed));
    w.add(place(id, id));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes nonScalingStroke() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    LineStyle fixed = line(2 * px, {0, 0, 0, 255});
    fixed.noHScale = fixed.noVScale = true;
    DefineShape outline = square(1, 20, fixed);
    outline.usesNonScalingStrokes = true;
    w.add(outline);
    w.add(place(1, 1, at(10, 10, 4, 4)));
    w.add(place(2, 1, at(110, 10, 0.5, 0.5)));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes oneAxisStroke() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    uint16_t id = 1;
    for (bool ignoreHorizontal : {true, false}) {
        LineStyle l = line(2 * px, {0, 0, 0, 255});
        l.noHScale = ignoreHorizontal;
        l.noVScale = !ignoreHorizontal;
        DefineShape outline = square(id, 20, l);
        outline.usesNonScalingStrokes = true;
        w.add(outline);
        ++id;
    }
    // Ignoring horizontal scaling: stretched wide, then tall; then the line
    // that ignores vertical scaling, stretched tall.
    w.add(place(1, 1, at(10, 10, 4, 1)));
    w.add(place(2, 1, at(110, 10, 1, 4)));
    w.add(place(3, 2, at(160, 10, 1, 4)));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes hintedStrokes() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    // 1 px lines a quarter pixel off the grid: with hinting, and without.
    for (int i = 0; i < 2; ++i) {
        LineStyle l = line(px, {0, 0, 0, 255});
        l.pixelHinting = i == 0;
        PathBuilder p;
        p.line(1)
            .moveTo(10 * px + 5, (20 + 40 * i) * px + 5)
            .lineTo(90 * px + 5, (20 + 40 * i) * px + 5);
        p.moveTo((30 + 40 * i) * px + 5, 5 * px).lineTo((30 + 40 * i) * px + 5, 95 * px);
        w.add(shape(uint16_t(1 + i), p, {{}, {l}}, 4));
        w.add(place(uint16_t(1 + i), uint16_t(1 + i)));
    }
    // A thick outline filled with a red and blue checkerboard bitmap.
    std::vector<uint32_t> pixels(4 * 4);
    for (int i = 0; i < 16; ++i) pixels[i] = (i % 4 + i / 4) % 2 ? 0xFFD02020 : 0xFF2020D0;
    w.add(BitmapEncoder::lossless2(3, 4, 4, pixels));
    FillStyle checks;
    checks.kind = FillKind::HardRepeatingBitmap;
    checks.bitmapId = 3;
    checks.bitmapMatrix = at(0, 0, 4 * px, 4 * px);  // 4 px per bitmap pixel
    LineStyle textured = line(12 * px, {0, 0, 0, 255});
    textured.fill = checks;
    w.add(square(4, 50, textured));
    w.add(place(4, 4, at(125, 25)));
    w.add(ShowFrame{});
    return w.finish();
}

}  // namespace fixtures
