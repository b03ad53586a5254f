#include "platform/swf/StyleReader.h"

#include "platform/swf/BitReader.h"
#include "platform/swf/SwfError.h"

namespace swf {

namespace {
bool isGradient(FillKind k) {
    return k == FillKind::LinearGradient || k == FillKind::RadialGradient ||
           k == FillKind::FocalGradient;
}
}  // namespace

size_t StyleReader::count(ByteReader& r, bool extended) {
    size_t n = r.u8();
    if (n == 0xFF && extended) n = r.u16();
    return n;
}

Rgba StyleReader::color(ByteReader& r, int shapeVersion) {
    return shapeVersion >= 3 ? r.rgba() : r.rgb();
}

FillKind StyleReader::kind(uint8_t code) {
    switch (code) {
        case 0x00:
        case 0x10:
        case 0x12:
        case 0x13:
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            return static_cast<FillKind>(code);
    }
    throw SwfError("unknown fill style type " + std::to_string(code));
}

ShapeStyles StyleReader::styles(ByteReader& r, int shapeVersion) {
    ShapeStyles s;
    // Each style takes at least one byte, so the counts are bounded by the slice.
    size_t fills = count(r, shapeVersion >= 2);
    for (size_t i = 0; i < fills; ++i) s.fills.push_back(fillStyle(r, shapeVersion));
    size_t lines = count(r, shapeVersion >= 2);
    for (size_t i = 0; i < lines; ++i) s.lines.push_back(lineStyle(r, shapeVersion));
    return s;
}

FillStyle StyleReader::fillStyle(ByteReader& r, int shapeVersion) {
    FillStyle f;
    f.kind = kind(r.u8());
    if (f.kind == FillKind::Solid) {
        f.color = color(r, shapeVersion);
    } else if (isGradient(f.kind)) {
        f.gradient.matrix = r.matrix();
        gradient(r, f.gradient, shapeVersion, f.kind == FillKind::FocalGradient);
    } else {
        f.bitmapId = r.u16();
        f.bitmapMatrix = r.matrix();
    }
    return f;
}

void StyleReader::gradient(ByteReader& r, Gradient& g, int shapeVersion, bool focal) {
    uint8_t head = r.u8();
    // Spread 3 and interpolation 2..3 are reserved; players treat them as the default.
    g.spread = static_cast<SpreadMode>((head >> 6) == 3 ? 0 : head >> 6);
    g.interpolation = static_cast<InterpolationMode>((head >> 4) & 1);
    for (int i = 0, n = head & 0x0F; i < n; ++i) {
        GradientStop s;
        s.ratio = r.u8();
        s.color = color(r, shapeVersion);
        g.stops.push_back(s);
    }
    if (focal) g.focalPoint = r.s16() / 256.0;
}

LineStyle StyleReader::lineStyle(ByteReader& r, int shapeVersion) {
    LineStyle l;
    l.width = r.u16();
    if (shapeVersion < 4) {
        l.color = color(r, shapeVersion);
        return l;
    }
    if (lineFlags(r, l)) {
        l.fill = fillStyle(r, shapeVersion);
    } else {
        l.color = r.rgba();
    }
    return l;
}

// Returns whether a fill style follows instead of a colour.
bool StyleReader::lineFlags(ByteReader& r, LineStyle& l) {
    BitReader bits(r);
    l.startCap = static_cast<CapStyle>(bits.ub(2) % 3);
    l.join = static_cast<JoinStyle>(bits.ub(2) % 3);
    bool hasFill = bits.flag();
    l.noHScale = bits.flag();
    l.noVScale = bits.flag();
    l.pixelHinting = bits.flag();
    bits.ub(5);
    l.noClose = bits.flag();
    l.endCap = static_cast<CapStyle>(bits.ub(2) % 3);
    if (l.join == JoinStyle::Miter) l.miterLimit = r.u16() / 256.0;
    return hasFill;
}

std::vector<MorphFillStyle> StyleReader::morphFills(ByteReader& r) {
    std::vector<MorphFillStyle> out;
    for (size_t i = 0, n = count(r, true); i < n; ++i) out.push_back(morphFill(r));
    return out;
}

std::vector<MorphLineStyle> StyleReader::morphLines(ByteReader& r, int version) {
    std::vector<MorphLineStyle> out;
    for (size_t i = 0, n = count(r, true); i < n; ++i) out.push_back(morphLine(r, version));
    return out;
}

MorphFillStyle StyleReader::morphFill(ByteReader& r) {
    MorphFillStyle f;
    f.start.kind = f.end.kind = kind(r.u8());
    if (f.start.kind == FillKind::Solid) {
        f.start.color = r.rgba();
        f.end.color = r.rgba();
    } else if (isGradient(f.start.kind)) {
        morphGradient(r, f);
    } else {
        f.start.bitmapId = f.end.bitmapId = r.u16();
        f.start.bitmapMatrix = r.matrix();
        f.end.bitmapMatrix = r.matrix();
    }
    return f;
}

void StyleReader::morphGradient(ByteReader& r, MorphFillStyle& f) {
    Gradient& a = f.start.gradient;
    Gradient& b = f.end.gradient;
    a.matrix = r.matrix();
    b.matrix = r.matrix();
    uint8_t head = r.u8();
    a.spread = b.spread = static_cast<SpreadMode>((head >> 6) == 3 ? 0 : head >> 6);
    a.interpolation = b.interpolation = static_cast<InterpolationMode>((head >> 4) & 1);
    for (int i = 0, n = head & 0x0F; i < n; ++i) {
        GradientStop s{r.u8(), r.rgba()};
        a.stops.push_back(s);
        GradientStop e{r.u8(), r.rgba()};
        b.stops.push_back(e);
    }
    if (f.start.kind == FillKind::FocalGradient) {
        a.focalPoint = r.s16() / 256.0;
        b.focalPoint = r.s16() / 256.0;
    }
}

MorphLineStyle StyleReader::morphLine(ByteReader& r, int version) {
    MorphLineStyle l;
    l.start.width = r.u16();
    l.end.width = r.u16();
    bool hasFill = version >= 2 && lineFlags(r, l.start);
    if (hasFill) {
        MorphFillStyle f = morphFill(r);
        l.start.fill = f.start;
        l.end.fill = f.end;
    } else {
        l.start.color = r.rgba();
        l.end.color = r.rgba();
    }
    return l;
}

}  // namespace swf
