#include "platform/swf/ShapeReader.h"

#include <cstdint>

#include "platform/swf/BitReader.h"
#include "platform/swf/Limits.h"
#include "platform/swf/StyleReader.h"
#include "platform/swf/SwfError.h"

namespace swf {

DefineShape ShapeReader::defineShape(ByteReader& r, int version, ReadBudget& budget) {
    DefineShape s;
    s.version = static_cast<uint8_t>(version);
    s.id = r.u16();
    s.bounds = r.rect();
    if (version >= 4) {
        s.edgeBounds = r.rect();
        uint8_t flags = r.u8();
        s.usesFillWindingRule = flags & 0x04;
        s.usesNonScalingStrokes = flags & 0x02;
        s.usesScalingStrokes = flags & 0x01;
    }
    s.styles = StyleReader::styles(r, version);
    State st{version, s.styles.fills.size(), s.styles.lines.size()};
    s.records = records(r, st, budget);
    return s;
}

DefineMorphShape ShapeReader::defineMorphShape(ByteReader& r, int version, ReadBudget& budget) {
    DefineMorphShape s;
    s.version = static_cast<uint8_t>(version);
    s.id = r.u16();
    s.startBounds = r.rect();
    s.endBounds = r.rect();
    if (version >= 2) {
        s.startEdgeBounds = r.rect();
        s.endEdgeBounds = r.rect();
        uint8_t flags = r.u8();
        s.usesNonScalingStrokes = flags & 0x02;
        s.usesScalingStrokes = flags & 0x01;
    }
    uint32_t offset = r.u32();
    size_t endEdges = r.position() + offset;
    s.fills = StyleReader::morphFills(r);
    s.lines = StyleReader::morphLines(r, version);
    s.startRecords = records(r, {3, s.fills.size(), s.lines.size()}, budget);
    // The offset is trusted over our own position only when it is sane.
    if (offset != 0 && endEdges <= r.position() + r.remaining()) r.seek(endEdges);
    s.endRecords = records(r, {3, SIZE_MAX, SIZE_MAX}, budget);
    return s;
}

std::vector<ShapeRecord> ShapeReader::glyph(ByteReader& r, ReadBudget& budget) {
    return records(r, {1, SIZE_MAX, SIZE_MAX}, budget);
}

void ShapeReader::check(const char* what, uint32_t index, size_t count) {
    if (count != SIZE_MAX && index > count) {
        throw SwfError(std::string(what) + " style index " + std::to_string(index) +
                       " out of range");
    }
}

std::vector<ShapeRecord> ShapeReader::records(ByteReader& r, State s, ReadBudget& budget) {
    std::vector<ShapeRecord> out;
    BitReader bits(r);
    s.fillBits = bits.ub(4);
    s.lineBits = bits.ub(4);
    for (;;) {
        if (out.size() >= Limits::kMaxShapeRecords || budget.edges >= Limits::kMaxMovieEdges)
            throw SwfError("more shape records than the limit");
        if (bits.flag()) {
            out.push_back(edge(bits));
            ++budget.edges;
            continue;
        }
        uint32_t flags = bits.ub(5);
        if (flags == 0) break;
        StyleChange c = styleChange(r, bits, flags, s);
        // New styles are byte-aligned and followed by fresh bit fields.
        if (c.newStyles) {
            bits.align();
            s.fillBits = bits.ub(4);
            s.lineBits = bits.ub(4);
        }
        out.push_back(std::move(c));
    }
    return out;
}

StyleChange ShapeReader::styleChange(ByteReader& r, BitReader& bits, uint32_t flags, State& s) {
    StyleChange c;
    if (flags & 0x01) {
        int n = bits.ub(5);
        int32_t x = bits.sb(n);
        c.moveTo = std::pair{x, bits.sb(n)};
    }
    if (flags & 0x02) c.fill0 = bits.ub(s.fillBits);
    if (flags & 0x04) c.fill1 = bits.ub(s.fillBits);
    if (flags & 0x08) c.line = bits.ub(s.lineBits);
    if (flags & 0x10) {
        c.newStyles = StyleReader::styles(r, s.version);
        if (s.fills != SIZE_MAX) s.fills = c.newStyles->fills.size();
        if (s.lines != SIZE_MAX) s.lines = c.newStyles->lines.size();
    }
    if (c.fill0) check("fill", *c.fill0, s.fills);
    if (c.fill1) check("fill", *c.fill1, s.fills);
    if (c.line) check("line", *c.line, s.lines);
    return c;
}

ShapeRecord ShapeReader::edge(BitReader& bits) {
    bool straight = bits.flag();
    int n = bits.ub(4) + 2;
    if (!straight) {
        CurvedEdge e;
        e.controlDx = bits.sb(n);
        e.controlDy = bits.sb(n);
        e.anchorDx = bits.sb(n);
        e.anchorDy = bits.sb(n);
        return e;
    }
    StraightEdge e;
    if (bits.flag()) {
        e.dx = bits.sb(n);
        e.dy = bits.sb(n);
    } else if (bits.flag()) {
        e.dy = bits.sb(n);
    } else {
        e.dx = bits.sb(n);
    }
    return e;
}

}  // namespace swf
