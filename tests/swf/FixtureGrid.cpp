/*
 * Builds a one-frame movie that shows one sprite under a scaling grid at three scales. The sprite
 * holds an outlined box with rounded corners, and the same character is placed at its own size,
 * stretched and squeezed. A nonzero argument also gives the stretched placement a blend mode.
 */
#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

namespace {

// A w x h box with corners of radius r, from the origin.
void roundedBox(PathBuilder& p, int w, int h, int r) {
    auto t = [](int v) { return v * px; };
    p.moveTo(t(r), 0).lineTo(t(w - r), 0).curveTo(t(w), 0, t(w), t(r));
    p.lineTo(t(w), t(h - r)).curveTo(t(w), t(h), t(w - r), t(h));
    p.lineTo(t(r), t(h)).curveTo(0, t(h), 0, t(h - r));
    p.lineTo(0, t(r)).curveTo(0, 0, t(r), 0);
}

}  // namespace

Bytes scalingGrid(uint8_t stretchedBlendMode) {
    SwfWriter w(header(420, 260));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    PathBuilder box;
    box.fill1(1).line(1);
    roundedBox(box, 100, 60, 12);
    DefineShape frame =
        shape(1, box, {{solid({150, 200, 240, 255})}, {line(3 * px, {20, 40, 120, 255})}});
    frame.bounds = box.bounds(30);  // half the line
    w.add(frame);
    DefineSprite sprite;
    sprite.id = 2;
    sprite.frameCount = 1;
    sprite.tags = {{place(1, 1)}, {ShowFrame{}}};
    w.add(sprite);
    // The grid leaves 15 px on every side of the 100 x 60 box, more than the 12 px corners need.
    // At a scale of 0.3 the box is 18 px high, less than the two margins together.
    w.add(DefineScalingGrid{2, {15 * px, 85 * px, 15 * px, 45 * px}});
    // At its size, stretched, and shrunk below its corners.
    w.add(place(1, 2, at(20, 20)));
    PlaceObject stretched = place(2, 2, at(150, 20, 2.5, 2));
    if (stretchedBlendMode) {
        stretched.version = 3;
        stretched.blendMode = stretchedBlendMode;
    }
    w.add(stretched);
    w.add(place(3, 2, at(20, 120, 1.2, 0.3)));
    w.add(ShowFrame{});
    return w.finish();
}

}  // namespace fixtures
