#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

namespace {

constexpr int kCell = 70;

// Four quadrants of known colours, one of them light, under every mode.
DefineShape backdrop(uint16_t id) {
    const Rgba colours[] = {
        {230, 60, 60, 255}, {60, 200, 60, 255}, {40, 40, 200, 255}, {240, 240, 240, 255}};
    ShapeStyles styles;
    PathBuilder p;
    for (uint32_t i = 0; i < 4; ++i) {
        styles.fills.push_back(solid(colours[i]));
        p.fill1(i + 1).rect(int(i % 2) * 30 * px, int(i / 2) * 30 * px, 30 * px, 30 * px);
    }
    return shape(id, p, styles);
}

// What is blended: an opaque orange bar and a half-transparent azure one,
// each across two quadrants.
DefineSprite blended(uint16_t id, uint16_t orange, uint16_t azure) {
    DefineSprite s;
    s.id = id;
    s.frameCount = 1;
    s.tags = {{place(1, orange, at(5, 5))}, {place(2, azure, at(5, 35))}, {ShowFrame{}}};
    return s;
}

PlaceObject withBlend(PlaceObject p, uint8_t mode) {
    p.version = 3;
    p.blendMode = mode;
    return p;
}

// One sprite per mode, drawn as a layer, holding the quadrants and the bars
// blended with them.
void addLayerRow(SwfWriter& w, uint16_t& depth, std::vector<uint8_t> modes) {
    for (size_t i = 0; i < modes.size(); ++i) {
        DefineSprite group;
        group.id = uint16_t(10 + i);
        group.frameCount = 1;
        group.tags = {{place(1, 1)}, {withBlend(place(2, 4), modes[i])}, {ShowFrame{}}};
        w.add(group);
        w.add(withBlend(place(depth++, group.id, at(i * kCell + 5, 2 * kCell + 5)), 2));
    }
}

void addPieces(SwfWriter& w) {
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(backdrop(1));
    w.add(rect(2, 0, 0, 50, 20, {255, 160, 0, 255}));
    w.add(rect(3, 0, 0, 50, 20, {0, 128, 255, 128}));
    w.add(blended(4, 2, 3));
}

}  // namespace

Bytes blendModes() {
    SwfWriter w(header(7 * kCell, 3 * kCell));
    addPieces(w);
    uint16_t depth = 1;
    // Modes 1 (normal) to 14 (hard light), straight onto the stage.
    for (uint8_t mode = 1; mode <= 14; ++mode) {
        double x = ((mode - 1) % 7) * kCell + 5, y = ((mode - 1) / 7) * kCell + 5;
        w.add(place(depth++, 1, at(x, y)));
        w.add(withBlend(place(depth++, 4, at(x, y)), mode));
    }
    // Inside a sprite drawn as a layer, erase cuts into what the layer
    // holds and subtract works on it.
    addLayerRow(w, depth, {9, 12});
    w.add(ShowFrame{});
    return w.finish();
}

Bytes blendInLayer() {
    SwfWriter w(header(2 * kCell, 3 * kCell));
    addPieces(w);
    uint16_t depth = 1;
    addLayerRow(w, depth, {11, 3});
    w.add(ShowFrame{});
    return w.finish();
}

}  // namespace fixtures
