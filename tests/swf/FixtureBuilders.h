#pragma once

// Small builders the fixture movies share: pixel units, solid styles,
// placements, actions and a wavy ring of curves.
#include <cmath>
#include <string>

#include "platform/swf/TagRecords.h"
#include "tools/swfwriter/PathBuilder.h"

namespace fixtures::detail {

using namespace swf;

inline constexpr int32_t px = 20;

inline MovieHeader header(int w, int h, double rate = 12, Compression c = Compression::None) {
    MovieHeader m;
    m.compression = c;
    m.stage = {0, w * px, 0, h * px};
    m.frameRate = rate;
    return m;
}

inline FillStyle solid(Rgba c) {
    FillStyle f;
    f.color = c;
    return f;
}

inline LineStyle line(uint16_t width, Rgba c) {
    LineStyle l;
    l.width = width;
    l.color = c;
    return l;
}

inline DefineShape shape(uint16_t id, const PathBuilder& p, ShapeStyles styles,
                         uint8_t version = 3) {
    DefineShape s;
    s.version = version;
    s.id = id;
    s.bounds = p.bounds(200);
    s.styles = std::move(styles);
    s.records = p.records();
    return s;
}

inline DefineShape rect(uint16_t id, int x, int y, int w, int h, Rgba c) {
    PathBuilder p;
    p.fill1(1).rect(x * px, y * px, w * px, h * px);
    return shape(id, p, {{solid(c)}, {}});
}

inline Matrix at(double x, double y, double sx = 1, double sy = 1) {
    Matrix m;
    m.a = sx;
    m.d = sy;
    m.tx = static_cast<int32_t>(x * px);
    m.ty = static_cast<int32_t>(y * px);
    return m;
}

inline PlaceObject place(uint16_t depth, uint16_t id, Matrix m = {}) {
    PlaceObject p;
    p.depth = depth;
    p.characterId = id;
    p.matrix = m;
    return p;
}

inline PlaceObject moveTo(uint16_t depth, Matrix m) {
    PlaceObject p;
    p.depth = depth;
    p.move = true;
    p.matrix = m;
    return p;
}

// A button of one part, character `part` in all four states; `onRelease`,
// action bytes ending in End, runs as the pointer is released over it.
inline DefineButton button(uint16_t id, uint16_t part, const Bytes& onRelease = {}) {
    DefineButton b;
    b.id = id;
    ButtonRecord r;
    r.states = 0x0F;
    r.characterId = part;
    r.depth = 1;
    b.records = {r};
    if (onRelease.empty()) return b;
    // One condition record, the last: over-down to over-up.
    b.actions = {0, 0, 0x08, 0};
    b.actions.insert(b.actions.end(), onRelease.begin(), onRelease.end());
    return b;
}

inline DoAction actionsOf(std::vector<Action> list) {
    return DoAction{std::move(list)};
}

inline Action act(ActionCode c, uint16_t frame = 0, std::string label = {}) {
    Action a;
    a.code = static_cast<uint8_t>(c);
    a.frame = frame;
    a.label = std::move(label);
    return a;
}

// A closed wavy ring of `edges` curves around (cx, cy): the kind of outline
// a brush stroke has.
inline void wavyRing(PathBuilder& p, double cx, double cy, double r, double wave, int edges) {
    auto point = [&](double t, double rr) {
        return std::pair{static_cast<int32_t>((cx + std::cos(t) * rr) * px),
                         static_cast<int32_t>((cy + std::sin(t) * rr) * px)};
    };
    auto [x0, y0] = point(0, r);
    p.moveTo(x0, y0);
    for (int i = 0; i < edges; ++i) {
        double t0 = 2 * M_PI * i / edges, t1 = 2 * M_PI * (i + 1) / edges;
        auto [cxp, cyp] = point((t0 + t1) / 2, r + (i % 2 ? wave : -wave));
        auto [x1, y1] = point(t1, r);
        if (i + 1 == edges) x1 = x0, y1 = y0;
        p.curveTo(cxp, cyp, x1, y1);
    }
}

}  // namespace fixtures::detail
