/*
 * Builds an ordinary shape from a morph shape at one ratio by moving each number linearly from
 * start to end. The ratio becomes t in 0..1 and is passed down to the fills, lines and records.
 * The start side supplies the structure, such as styles, stops and the order of records, and the
 * end side supplies the values to move toward.
 */
#include "platform/swf/MorphBlender.h"

#include <cmath>

namespace swf {

namespace {
// Rounds to the nearest integer, halves away from zero: 0 to 5 at t = 0.5 gives 3. For whole
// inputs, t = 0 gives exactly a and t = 1 exactly b.
int32_t mix(double a, double b, double t) {
    return static_cast<int32_t>(std::lround(a + (b - a) * t));
}
}  // namespace

DefineShape MorphBlender::blend(const DefineMorphShape& m, uint16_t ratio) {
    // Dividing by 65535 rather than 65536 lets the highest ratio reach exactly 1, the end shape.
    double t = ratio / 65535.0;
    DefineShape s;
    s.version = 3;
    s.id = m.id;
    for (const auto& f : m.fills) s.styles.fills.push_back(fill(f, t));
    for (const auto& l : m.lines) s.styles.lines.push_back(line(l, t));
    s.records = records(m, t);
    return s;
}

// With t in 0..1 each channel stays between its two ends, so the casts to uint8_t cannot wrap.
Rgba MorphBlender::lerp(const Rgba& a, const Rgba& b, double t) {
    return {static_cast<uint8_t>(mix(a.r, b.r, t)), static_cast<uint8_t>(mix(a.g, b.g, t)),
            static_cast<uint8_t>(mix(a.b, b.b, t)), static_cast<uint8_t>(mix(a.a, b.a, t))};
}

// The factors stay fractional, but the translation is rounded to whole twips.
Matrix MorphBlender::lerp(const Matrix& a, const Matrix& b, double t) {
    Matrix m;
    m.a = a.a + (b.a - a.a) * t;
    m.b = a.b + (b.b - a.b) * t;
    m.c = a.c + (b.c - a.c) * t;
    m.d = a.d + (b.d - a.d) * t;
    m.tx = mix(a.tx, b.tx, t);
    m.ty = mix(a.ty, b.ty, t);
    return m;
}

FillStyle MorphBlender::fill(const MorphFillStyle& f, double t) {
    FillStyle out = f.start;
    out.color = lerp(f.start.color, f.end.color, t);
    out.gradient.matrix = lerp(f.start.gradient.matrix, f.end.gradient.matrix, t);
    out.gradient.focalPoint += (f.end.gradient.focalPoint - f.start.gradient.focalPoint) * t;
    const auto& endStops = f.end.gradient.stops;
    // Stops pair up by index. If the start has more, its extra ones stay unblended; extra end
    // stops are ignored.
    for (size_t i = 0; i < out.gradient.stops.size() && i < endStops.size(); ++i) {
        GradientStop& s = out.gradient.stops[i];
        s.ratio = static_cast<uint8_t>(mix(s.ratio, endStops[i].ratio, t));
        s.color = lerp(f.start.gradient.stops[i].color, endStops[i].color, t);
    }
    out.bitmapMatrix = lerp(f.start.bitmapMatrix, f.end.bitmapMatrix, t);
    return out;
}

LineStyle MorphBlender::line(const MorphLineStyle& l, double t) {
    LineStyle out = l.start;
    out.width = static_cast<uint16_t>(mix(l.start.width, l.end.width, t));
    out.color = lerp(l.start.color, l.end.color, t);
    // A line's fill is blended only when both ends have one; otherwise the start's, if any, stays.
    if (l.start.fill && l.end.fill) out.fill = fill({*l.start.fill, *l.end.fill}, t);
    return out;
}

// A straight edge is the curve whose control point is its middle.
CurvedEdge MorphBlender::asCurve(const ShapeRecord& r) {
    if (const auto* c = std::get_if<CurvedEdge>(&r)) return *c;
    const auto& e = std::get<StraightEdge>(r);
    // The second half takes the remainder of the integer division, so no twip is lost: dx = 5
    // splits into 2 and 3.
    return {e.dx / 2, e.dy / 2, e.dx - e.dx / 2, e.dy - e.dy / 2};
}

// Start and end hold the same edges in the same order; the end side's style
// changes carry only moves. Points are blended as absolute positions, so
// points shared by two contours at both ends stay shared in between, and
// the contours still join.
std::vector<ShapeRecord> MorphBlender::records(const DefineMorphShape& m, double t) {
    std::vector<ShapeRecord> out;
    const auto& b = m.endRecords;
    size_t j = 0;
    int64_t ax = 0, ay = 0, bx = 0, by = 0, ox = 0, oy = 0;  // start, end and blended pens
    for (const ShapeRecord& r : m.startRecords) {
        // An end-side move with no start-side partner only moves the end pen.
        while (j < b.size() && !std::holds_alternative<StyleChange>(r) &&
               std::holds_alternative<StyleChange>(b[j])) {
            if (auto& mv = std::get<StyleChange>(b[j++]).moveTo) bx = mv->first, by = mv->second;
        }
        if (const auto* c = std::get_if<StyleChange>(&r)) {
            StyleChange sc = *c;
            // The end record is consumed only if it is a style change too; otherwise it is an edge
            // and must wait for the start side's next edge.
            const auto* e = j < b.size() ? std::get_if<StyleChange>(&b[j]) : nullptr;
            if (e) ++j;
            if (sc.moveTo) ax = sc.moveTo->first, ay = sc.moveTo->second;
            if (e && e->moveTo) bx = e->moveTo->first, by = e->moveTo->second;
            // A move on either side places the blended pen anew; the side without one contributes
            // its current pen.
            if (sc.moveTo || (e && e->moveTo)) {
                ox = mix(ax, bx, t);
                oy = mix(ay, by, t);
                sc.moveTo = std::pair{static_cast<int32_t>(ox), static_cast<int32_t>(oy)};
            }
            out.push_back(sc);
            continue;
        }
        CurvedEdge s = asCurve(r);
        bool hasEnd = j < b.size() && !std::holds_alternative<StyleChange>(b[j]);
        // An edge stays straight only if both ends are straight. This looks at b[j], so it must
        // come before the j++ below.
        bool straight = std::holds_alternative<StraightEdge>(r) &&
                        (!hasEnd || std::holds_alternative<StraightEdge>(b[j]));
        // Once the end records run out, the start edge serves as its own partner.
        CurvedEdge e = hasEnd ? asCurve(b[j++]) : s;
        // The control point is relative to the old pens, so it is blended before they advance.
        int64_t cx = mix(ax + s.controlDx, bx + e.controlDx, t);
        int64_t cy = mix(ay + s.controlDy, by + e.controlDy, t);
        ax += s.controlDx + s.anchorDx;
        ay += s.controlDy + s.anchorDy;
        bx += e.controlDx + e.anchorDx;
        by += e.controlDy + e.anchorDy;
        int64_t nx = mix(ax, bx, t), ny = mix(ay, by, t);
        if (straight) {
            // Deltas are taken between rounded absolute points, so rounding errors don't add up.
            // Two edges of dx 1 blending halfway to dx 2 put the pen at 2 and then 3, giving
            // deltas 2 and 1; rounding each 1.5 by itself would end at 4.
            out.push_back(
                StraightEdge{static_cast<int32_t>(nx - ox), static_cast<int32_t>(ny - oy)});
        } else {
            out.push_back(CurvedEdge{static_cast<int32_t>(cx - ox), static_cast<int32_t>(cy - oy),
                                     static_cast<int32_t>(nx - cx), static_cast<int32_t>(ny - cy)});
        }
        ox = nx;
        oy = ny;
    }
    return out;
}

}  // namespace swf
