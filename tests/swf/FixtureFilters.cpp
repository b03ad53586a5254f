#include <cmath>

#include "platform/swf/MovieReader.h"
#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/FilterEncoder.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

namespace {

constexpr int kCell = 100;

// A wavy red disc with a blue square on it: edges in every direction for
// blurs and bevels, two colours for the colour filters.
DefineShape badge(uint16_t id) {
    PathBuilder p;
    p.fill1(1);
    wavyRing(p, 0, 0, 28, 3, 24);
    p.fill1(2).rect(-10 * px, -10 * px, 20 * px, 20 * px);
    return shape(id, p, {{solid({220, 40, 40, 255}), solid({40, 60, 220, 255})}, {}});
}

FilterDef shadowLike(FilterKind kind, Rgba colour, double blur, double distance, int passes) {
    FilterDef f;
    f.kind = kind;
    f.colors = {{0, colour}};
    f.blurX = f.blurY = blur;
    f.angle = M_PI / 4;
    f.distance = distance;
    f.strength = 1;
    f.passes = passes;
    return f;
}

std::vector<FilterDef> gradientCells(int passes) {
    FilterDef gradientGlow = shadowLike(FilterKind::GradientGlow, {}, 12, 0, passes);
    gradientGlow.colors = {
        {0, {255, 255, 255, 0}}, {128, {0, 200, 255, 255}}, {255, {0, 0, 255, 255}}};
    gradientGlow.strength = 1.5;
    FilterDef gradientBevel = shadowLike(FilterKind::GradientBevel, {}, 6, 4, passes);
    gradientBevel.colors = {
        {0, {255, 255, 255, 255}}, {128, {255, 0, 0, 0}}, {255, {0, 0, 0, 255}}};
    gradientBevel.inner = true;
    FilterDef emboss;
    emboss.kind = FilterKind::Convolution;
    emboss.columns = emboss.rows = 3;
    emboss.matrix = {-2, -1, 0, -1, 1, 1, 0, 1, 2};
    return {gradientGlow, gradientBevel, emboss};
}

std::vector<std::vector<FilterDef>> cells(int passes) {
    FilterDef shadow = shadowLike(FilterKind::DropShadow, {0, 0, 0, 200}, 6, 6, passes);
    FilterDef blur;
    blur.kind = FilterKind::Blur;
    blur.blurX = 10;
    blur.blurY = 4;
    blur.passes = passes;
    FilterDef glow = shadowLike(FilterKind::Glow, {255, 200, 0, 255}, 12, 0, passes);
    glow.strength = 2;
    FilterDef bevel = shadowLike(FilterKind::Bevel, {255, 255, 255, 255}, 5, 4, passes);
    bevel.colors.push_back({0, {0, 0, 0, 255}});
    bevel.inner = true;
    FilterDef grey;
    grey.kind = FilterKind::ColorMatrix;
    for (int row = 0; row < 3; ++row) {
        grey.colorMatrix[row * 5 + 0] = 0.3f;
        grey.colorMatrix[row * 5 + 1] = 0.59f;
        grey.colorMatrix[row * 5 + 2] = 0.11f;
    }
    grey.colorMatrix[18] = 1;
    // Flags and order: an inner shadow, a knocked-out glow, a shadow without
    // its object, and a blur then a glow.
    FilterDef inner = shadow, knockout = glow, alone = shadow;
    inner.inner = true;
    knockout.knockout = true;
    alone.compositeSource = false;
    return {{shadow}, {blur}, {glow}, {bevel}, {grey}, {inner}, {knockout}, {alone}, {blur, glow}};
}

PlaceObject filtered(uint16_t depth, size_t cell, const std::vector<FilterDef>& list) {
    PlaceObject p = place(
        depth, 1, at(double(cell % 3) * kCell + kCell / 2, double(cell / 3) * kCell + kCell / 2));
    p.version = 3;
    p.filters.emplace();
    for (const FilterDef& f : list) p.filters->push_back(FilterEncoder::encode(f));
    return p;
}

}  // namespace

Bytes filters(int passes) {
    SwfWriter w(header(3 * kCell, 3 * kCell));
    w.add(SetBackgroundColor{{235, 235, 225, 255}});
    w.add(badge(1));
    auto list = cells(passes);
    for (size_t i = 0; i < list.size(); ++i) w.add(filtered(uint16_t(i + 1), i, list[i]));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes gradientFilters() {
    SwfWriter w(header(3 * kCell, kCell));
    w.add(SetBackgroundColor{{235, 235, 225, 255}});
    w.add(badge(1));
    auto list = gradientCells(3);
    for (size_t i = 0; i < list.size(); ++i) w.add(filtered(uint16_t(i + 1), i, {list[i]}));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes filterChange() {
    SwfWriter w(header(kCell, kCell));
    w.add(SetBackgroundColor{{235, 235, 225, 255}});
    w.add(badge(1));
    FilterDef glow = shadowLike(FilterKind::Glow, {255, 200, 0, 255}, 12, 0, 2);
    glow.strength = 2;
    w.add(filtered(1, 0, {glow}));
    w.add(ShowFrame{});
    glow.colors = {{0, {0, 160, 0, 255}}};
    PlaceObject change;
    change.version = 3;
    change.depth = 1;
    change.move = true;
    change.filters = {FilterEncoder::encode(glow)};
    w.add(change);
    w.add(ShowFrame{});
    return w.finish();
}

Bytes glowingStrokeOrder(bool growing) {
    ParsedMovie m = MovieReader::read(strokeOrder(Compression::None));
    FilterDef blur;
    blur.kind = FilterKind::Blur;
    blur.blurX = blur.blurY = 4;
    blur.passes = 2;
    FilterDef glow = shadowLike(FilterKind::Glow, {255, 220, 0, 255}, 10, 0, 2);
    glow.strength = 2;
    std::vector<TagValue> tags;
    for (const Tag& t : m.tags) {
        auto* p = std::get_if<PlaceObject>(&t.value);
        if (p && p->depth == 3 && growing) continue;
        if (!p || p->depth != (growing ? 2 : 3) || p->move) {
            tags.push_back(t.value);
            continue;
        }
        PlaceObject filteredPlace = *p;
        filteredPlace.version = 3;
        filteredPlace.clipDepth.reset();
        filteredPlace.filters = {FilterEncoder::encode(blur), FilterEncoder::encode(glow)};
        tags.push_back(filteredPlace);
    }
    return SwfWriter::encodeMovie(m.header, tags);
}

}  // namespace fixtures
