/*
 * Writes shapes, morph shapes and font glyphs as the SWF format's bit-packed records. records()
 * does the common work: it puts out the style index widths, then the style changes and edges, then
 * the end mark. defineShape() writes the styles ahead of it, defineMorphShape() runs it for the
 * start and the end shape, and glyph() runs it without style arrays. The widths in Bits must match
 * what the header announced, as a reader uses them to cut up the bit stream.
 */
#include "tools/swfwriter/ShapeEncoder.h"

#include <algorithm>
#include <stdexcept>

#include "tools/swfwriter/StyleEncoder.h"

namespace swf {

void ShapeEncoder::defineShape(BitWriter& w, const DefineShape& s) {
    w.u16(s.id);
    w.rect(s.bounds);
    if (s.version >= 4) {
        w.rect(s.edgeBounds);
        w.u8(s.usesFillWindingRule << 2 | s.usesNonScalingStrokes << 1 | s.usesScalingStrokes);
    }
    StyleEncoder::styles(w, s.styles, s.version);
    records(w, s.records, bitsFor(s), s.version);
}

// The indices of a style change are written with the bit counts in force
// before its new styles, so one width wide enough for every style array of
// the shape is used throughout.
ShapeEncoder::Bits ShapeEncoder::bitsFor(const DefineShape& s) {
    size_t fills = s.styles.fills.size(), lines = s.styles.lines.size();
    for (const auto& r : s.records) {
        const auto* c = std::get_if<StyleChange>(&r);
        if (!c || !c->newStyles) continue;
        fills = std::max(fills, c->newStyles->fills.size());
        lines = std::max(lines, c->newStyles->lines.size());
    }
    // Index 0 means no style and the first style is 1, so the count is also the highest index: 4
    // fills need 3 bits.
    return {BitWriter::unsignedBits(fills), BitWriter::unsignedBits(lines)};
}

void ShapeEncoder::records(BitWriter& w, const std::vector<ShapeRecord>& rs, Bits bits,
                           int version) {
    w.ub(bits.fill, 4);
    w.ub(bits.line, 4);
    for (const auto& r : rs) {
        if (const auto* c = std::get_if<StyleChange>(&r)) styleChange(w, *c, bits, version);
        if (const auto* e = std::get_if<StraightEdge>(&r)) straight(w, *e);
        if (const auto* e = std::get_if<CurvedEdge>(&r)) curved(w, *e);
    }
    // A zero type bit and five zero flags mark the end of the records.
    w.ub(0, 6);
    w.align();
}

void ShapeEncoder::styleChange(BitWriter& w, const StyleChange& c, Bits bits, int version) {
    // With a width of 0 there is no room for an index, so it is left out along with its flag.
    bool fill0 = c.fill0 && bits.fill > 0, fill1 = c.fill1 && bits.fill > 0;
    bool line = c.line && bits.line > 0;
    w.ub(0, 1);
    w.ub(c.newStyles.has_value(), 1);
    w.ub(line, 1);
    // The flags run fill1 then fill0, but the values below go fill0 first.
    w.ub(fill1, 1);
    w.ub(fill0, 1);
    w.ub(c.moveTo.has_value(), 1);
    if (c.moveTo) {
        // A move is measured from the shape's origin, not from the pen as edges are.
        auto [x, y] = *c.moveTo;
        int n = std::max(BitWriter::signedBits(x), BitWriter::signedBits(y));
        w.ub(n, 5);
        w.sb(x, n);
        w.sb(y, n);
    }
    if (fill0) w.ub(*c.fill0, bits.fill);
    if (fill1) w.ub(*c.fill1, bits.fill);
    if (line) w.ub(*c.line, bits.line);
    if (c.newStyles) {
        StyleEncoder::styles(w, *c.newStyles, version);
        // The format expects index widths again after new styles. The same ones are repeated,
        // since bitsFor() already allowed for these arrays.
        w.ub(bits.fill, 4);
        w.ub(bits.line, 4);
    }
}

int ShapeEncoder::edgeBits(std::initializer_list<int32_t> values) {
    // The width is stored less 2 in four bits, so it can run from 2 to 17.
    int n = 2;
    for (int32_t v : values) n = std::max(n, BitWriter::signedBits(v));
    if (n > 17) throw std::invalid_argument("edge longer than 17 signed bits; split it");
    return n;
}

void ShapeEncoder::straight(BitWriter& w, const StraightEdge& e) {
    int n = edgeBits({e.dx, e.dy});
    w.ub(0b11, 2);
    w.ub(n - 2, 4);
    // A line along one axis stores a direction bit and one delta: (200, 0) needs 9 bits, announced
    // as 7, and then 200 alone. A zero-length line goes out as vertical with 0.
    bool general = e.dx != 0 && e.dy != 0;
    w.ub(general, 1);
    if (general) {
        w.sb(e.dx, n);
        w.sb(e.dy, n);
        return;
    }
    bool vertical = e.dx == 0;
    w.ub(vertical, 1);
    w.sb(vertical ? e.dy : e.dx, n);
}

void ShapeEncoder::curved(BitWriter& w, const CurvedEdge& e) {
    int n = edgeBits({e.controlDx, e.controlDy, e.anchorDx, e.anchorDy});
    w.ub(0b10, 2);
    w.ub(n - 2, 4);
    w.sb(e.controlDx, n);
    w.sb(e.controlDy, n);
    w.sb(e.anchorDx, n);
    w.sb(e.anchorDy, n);
}

void ShapeEncoder::defineMorphShape(BitWriter& w, const DefineMorphShape& s) {
    w.u16(s.id);
    w.rect(s.startBounds);
    w.rect(s.endBounds);
    if (s.version >= 2) {
        w.rect(s.startEdgeBounds);
        w.rect(s.endEdgeBounds);
        w.u8(s.usesNonScalingStrokes << 1 | s.usesScalingStrokes);
    }
    // The start shape is built apart because its length in bytes goes ahead of it, which lets a
    // reader find the end shape.
    BitWriter body;
    StyleEncoder::morphFills(body, s.fills);
    StyleEncoder::morphLines(body, s.lines, s.version);
    Bits bits{BitWriter::unsignedBits(s.fills.size()), BitWriter::unsignedBits(s.lines.size())};
    records(body, s.startRecords, bits, 3);
    // records() ended on a byte boundary, so size() already counts everything in the body.
    w.u32(static_cast<uint32_t>(body.size()));
    w.bytes(body.data());
    // The end shape brings geometry without style indices: zero widths make styleChange() leave
    // them out.
    records(w, s.endRecords, {}, 3);
}

void ShapeEncoder::glyph(BitWriter& w, const std::vector<ShapeRecord>& rs) {
    // One bit is enough for fill indices 0 and 1, and with no line bits a line index is left out.
    records(w, rs, {1, 0}, 1);
}

}  // namespace swf
