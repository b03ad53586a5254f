/*
 * Writes the fill and line style arrays of shapes and morph shapes. A style array is a count
 * followed by its entries, and the shape version passed down decides how counts, colours and lines
 * are laid out. Line styles can hold a fill, so the line methods call back into the fill methods.
 * Morph variants write start and end values side by side. Bad input throws after some bytes may
 * have been written, so the writer should be dropped then.
 */
#include "tools/swfwriter/StyleEncoder.h"

#include <stdexcept>

namespace swf {

namespace {
bool isGradient(FillKind k) {
    return k == FillKind::LinearGradient || k == FillKind::RadialGradient ||
           k == FillKind::FocalGradient;
}
// Every value from 0x40 up counts as a bitmap, so fillStyle can only reject kinds below that.
bool isBitmap(FillKind k) {
    return static_cast<uint8_t>(k) >= 0x40;
}
}  // namespace

void StyleEncoder::styles(BitWriter& w, const ShapeStyles& s, int shapeVersion) {
    count(w, s.fills.size(), shapeVersion >= 2);
    for (const auto& f : s.fills) fillStyle(w, f, shapeVersion);
    count(w, s.lines.size(), shapeVersion >= 2);
    for (const auto& l : s.lines) lineStyle(w, l, shapeVersion);
}

// 0xFF marks the long form, so 254 is the largest one-byte count. With extended set, 255 becomes
// 0xFF and then the 16-bit value 255; without it, 255 throws.
void StyleEncoder::count(BitWriter& w, size_t n, bool extended) {
    if (n < 0xFF) return w.u8(static_cast<uint32_t>(n));
    if (!extended || n > 0xFFFF) throw std::invalid_argument("too many styles for this shape");
    w.u8(0xFF);
    w.u16(static_cast<uint32_t>(n));
}

// Below version 3 the alpha is dropped.
void StyleEncoder::color(BitWriter& w, const Rgba& c, int shapeVersion) {
    shapeVersion >= 3 ? w.rgba(c) : w.rgb(c);
}

void StyleEncoder::fillStyle(BitWriter& w, const FillStyle& f, int shapeVersion) {
    w.u8(static_cast<uint8_t>(f.kind));
    if (f.kind == FillKind::Solid) {
        color(w, f.color, shapeVersion);
    } else if (isGradient(f.kind)) {
        w.matrix(f.gradient.matrix);
        gradient(w, f.gradient, shapeVersion, f.kind == FillKind::FocalGradient);
    } else if (isBitmap(f.kind)) {
        w.u16(f.bitmapId);
        w.matrix(f.bitmapMatrix);
    } else {
        throw std::invalid_argument("unknown fill kind");
    }
}

void StyleEncoder::gradient(BitWriter& w, const Gradient& g, int shapeVersion, bool focal) {
    // The count has only the low four bits of the next byte; 16 would spill into the interpolation
    // bits. Spread 1, interpolation 0 and 3 stops give 0x43.
    if (g.stops.size() > 15) throw std::invalid_argument("a gradient has at most 15 stops");
    w.u8(static_cast<uint8_t>(g.spread) << 6 | static_cast<uint8_t>(g.interpolation) << 4 |
         g.stops.size());
    for (const auto& s : g.stops) {
        w.u8(s.ratio);
        color(w, s.color, shapeVersion);
    }
    if (focal) w.s16(BitWriter::toFixed8(g.focalPoint));
}

void StyleEncoder::lineStyle(BitWriter& w, const LineStyle& l, int shapeVersion) {
    w.u16(l.width);
    // Before version 4 a line is just width and colour; caps, joins and any fill are ignored.
    if (shapeVersion < 4) return color(w, l.color, shapeVersion);
    lineFlags(w, l);
    if (l.fill) {
        fillStyle(w, *l.fill, shapeVersion);
    } else {
        w.rgba(l.color);
    }
}

// The bit fields add up to exactly 16, so the miter limit, or whatever the caller writes next,
// starts on a byte boundary. The limit is present only for miter joins.
void StyleEncoder::lineFlags(BitWriter& w, const LineStyle& l) {
    w.ub(static_cast<uint8_t>(l.startCap), 2);
    w.ub(static_cast<uint8_t>(l.join), 2);
    w.ub(l.fill.has_value(), 1);
    w.ub(l.noHScale, 1);
    w.ub(l.noVScale, 1);
    w.ub(l.pixelHinting, 1);
    w.ub(0, 5);
    w.ub(l.noClose, 1);
    w.ub(static_cast<uint8_t>(l.endCap), 2);
    if (l.join == JoinStyle::Miter) w.u16(static_cast<uint16_t>(BitWriter::toFixed8(l.miterLimit)));
}

void StyleEncoder::morphFills(BitWriter& w, const std::vector<MorphFillStyle>& fills) {
    count(w, fills.size(), true);
    for (const auto& f : fills) morphFill(w, f);
}

void StyleEncoder::morphLines(BitWriter& w, const std::vector<MorphLineStyle>& lines, int version) {
    count(w, lines.size(), true);
    for (const auto& l : lines) morphLine(w, l, version);
}

// The start style decides the kind, spread, interpolation and bitmap id for both ends; the end
// supplies only its colours, stops, matrix and focal point.
void StyleEncoder::morphFill(BitWriter& w, const MorphFillStyle& f) {
    FillKind kind = f.start.kind;
    w.u8(static_cast<uint8_t>(kind));
    if (kind == FillKind::Solid) {
        w.rgba(f.start.color);
        w.rgba(f.end.color);
    } else if (isGradient(kind)) {
        const Gradient& a = f.start.gradient;
        const Gradient& b = f.end.gradient;
        // One count byte serves both ends, and the loop below indexes b by the size of a.
        if (a.stops.size() != b.stops.size() || a.stops.size() > 15)
            throw std::invalid_argument("morph gradients need matching stops, at most 15");
        w.matrix(a.matrix);
        w.matrix(b.matrix);
        w.u8(static_cast<uint8_t>(a.spread) << 6 | static_cast<uint8_t>(a.interpolation) << 4 |
             a.stops.size());
        for (size_t i = 0; i < a.stops.size(); ++i) {
            w.u8(a.stops[i].ratio);
            w.rgba(a.stops[i].color);
            w.u8(b.stops[i].ratio);
            w.rgba(b.stops[i].color);
        }
        if (kind == FillKind::FocalGradient) {
            w.s16(BitWriter::toFixed8(a.focalPoint));
            w.s16(BitWriter::toFixed8(b.focalPoint));
        }
    } else {
        w.u16(f.start.bitmapId);
        w.matrix(f.start.bitmapMatrix);
        w.matrix(f.end.bitmapMatrix);
    }
}

void StyleEncoder::morphLine(BitWriter& w, const MorphLineStyle& l, int version) {
    w.u16(l.start.width);
    w.u16(l.end.width);
    if (version >= 2) lineFlags(w, l.start);
    // This tests the same start fill that lineFlags reported, so flag and data agree. An end
    // without a fill reuses the start's; a fill on the end alone is ignored and colours are
    // written.
    if (version >= 2 && l.start.fill) {
        morphFill(w, {*l.start.fill, l.end.fill.value_or(*l.start.fill)});
    } else {
        w.rgba(l.start.color);
        w.rgba(l.end.color);
    }
}

}  // namespace swf
