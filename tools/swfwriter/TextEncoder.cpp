/*
 * Turns in-memory font, text and button records into tag bodies, appending fields to the caller's
 * BitWriter in the order the format reads them. Nothing is kept between calls. Sizes, offsets and
 * bit widths that must precede the data they describe are worked out first, either by encoding
 * parts into separate buffers or by scanning the records. Presence flags are mostly derived from
 * which optional fields are set, so flags and body agree.
 */
#include "tools/swfwriter/TextEncoder.h"

#include <algorithm>
#include <stdexcept>

#include "tools/swfwriter/ShapeEncoder.h"
#include "tools/swfwriter/TagEncoder.h"

namespace swf {

namespace {
// Gives each glyph its own writer, so that its byte length is known before the offset table is
// written and no bits run from one glyph into the next.
std::vector<Bytes> glyphBytes(const DefineFont& f) {
    std::vector<Bytes> out;
    for (const auto& g : f.glyphs) {
        BitWriter w;
        ShapeEncoder::glyph(w, g);
        out.push_back(w.data());
    }
    return out;
}
}  // namespace

void TextEncoder::font(BitWriter& w, const DefineFont& f) {
    if (f.version == 1) return font1(w, f);
    std::vector<Bytes> glyphs = glyphBytes(f);
    size_t total = 0;
    for (const auto& g : glyphs) total += g.size();
    // The largest offset is the table size plus all glyph bytes; once that passes 0xFFFF, 16-bit
    // entries can't hold it and 32-bit ones are forced even if the caller didn't ask.
    bool wideOffsets = (f.flags & 0x08) || (glyphs.size() + 1) * 2 + total > 0xFFFF;
    bool wideCodes = (f.flags & 0x04) || f.version == 3;
    w.u16(f.id);
    // The mask drops 0x80, 0x08 and 0x04 from the caller's flags, since these three must match
    // what is written below.
    w.u8((f.flags & 0x73) | (f.layout ? 0x80 : 0) | (wideOffsets ? 0x08 : 0) |
         (wideCodes ? 0x04 : 0));
    w.u8(f.language);
    w.u8(static_cast<uint32_t>(f.name.size()));
    w.bytes(Bytes(f.name.begin(), f.name.end()));
    w.u16(static_cast<uint32_t>(glyphs.size()));
    size_t offset = (glyphs.size() + 1) * (wideOffsets ? 4 : 2);
    // Offsets count from the start of this table. The loop runs once past the last glyph, and that
    // extra entry marks where the codes begin. With narrow offsets and glyphs of 10 and 20 bytes,
    // it writes 6, 16, 36.
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        wideOffsets ? w.u32(static_cast<uint32_t>(offset)) : w.u16(static_cast<uint32_t>(offset));
        if (i < glyphs.size()) offset += glyphs[i].size();
    }
    for (const auto& g : glyphs) w.bytes(g);
    for (uint16_t code : f.codes) wideCodes ? w.u16(code) : w.u8(code);
    if (f.layout) layout(w, *f.layout, wideCodes);
}

void TextEncoder::font1(BitWriter& w, const DefineFont& f) {
    std::vector<Bytes> glyphs = glyphBytes(f);
    w.u16(f.id);
    // No closing entry here, so the table is two bytes per glyph: glyphs of 10 and 20 bytes give
    // offsets 4 and 14.
    size_t offset = glyphs.size() * 2;
    for (const auto& g : glyphs) {
        w.u16(static_cast<uint32_t>(offset));
        offset += g.size();
    }
    for (const auto& g : glyphs) w.bytes(g);
}

void TextEncoder::layout(BitWriter& w, const FontLayout& l, bool wideCodes) {
    w.u16(l.ascent);
    w.u16(l.descent);
    w.s16(l.leading);
    // Neither advances nor bounds carry a count; a reader takes it from the glyph count, so both
    // lists need one entry per glyph.
    for (int16_t a : l.advances) w.s16(a);
    for (const Rect& r : l.bounds) w.rect(r);
    w.u16(static_cast<uint32_t>(l.kerning.size()));
    for (const auto& k : l.kerning) {
        // Kerning codes must have the same width as the font's code table, hence the value passed
        // in by the caller.
        wideCodes ? w.u16(k.left) : w.u8(k.left);
        wideCodes ? w.u16(k.right) : w.u8(k.right);
        w.s16(k.adjustment);
    }
}

void TextEncoder::fontInfo(BitWriter& w, const DefineFontInfo& f) {
    w.u16(f.fontId);
    w.u8(static_cast<uint32_t>(f.name.size()));
    w.bytes(Bytes(f.name.begin(), f.name.end()));
    w.u8(f.flags);
    if (f.version == 2) w.u8(f.language);
    // Code width follows the caller's flag alone, and that same flag byte has already been written
    // for the reader.
    bool wide = f.flags & 0x01;
    for (uint16_t code : f.codes) wide ? w.u16(code) : w.u8(code);
}

void TextEncoder::text(BitWriter& w, const DefineText& t) {
    // First pass: one pair of bit widths serves all records and is written ahead of them, so the
    // largest index and widest advance must be found beforehand.
    uint32_t maxIndex = 0;
    int advanceBits = 0;
    for (const auto& r : t.records) {
        for (const auto& g : r.glyphs) {
            maxIndex = std::max(maxIndex, g.index);
            advanceBits = std::max(advanceBits, BitWriter::signedBits(g.advance));
        }
    }
    int glyphBits = BitWriter::unsignedBits(maxIndex);
    w.u16(t.id);
    w.rect(t.bounds);
    w.matrix(t.matrix);
    w.u8(glyphBits);
    w.u8(advanceBits);
    for (const auto& r : t.records) textRecord(w, r, t.version, glyphBits, advanceBits);
    // A zero byte ends the list. It can't be mistaken for a record, because each record's first
    // byte has 0x80 set.
    w.u8(0);
}

void TextEncoder::textRecord(BitWriter& w, const TextRecord& r, int version, int glyphBits,
                             int advanceBits) {
    // The glyph count is stored in one byte, so a longer run must be split by the caller.
    if (r.glyphs.size() > 255) throw std::invalid_argument("a text record holds 255 glyphs");
    w.u8(0x80 | (r.fontId ? 0x08 : 0) | (r.color ? 0x04 : 0) | (r.yOffset ? 0x02 : 0) |
         (r.xOffset ? 0x01 : 0));
    if (r.fontId) w.u16(*r.fontId);
    if (r.color) version == 2 ? w.rgba(*r.color) : w.rgb(*r.color);
    if (r.xOffset) w.s16(*r.xOffset);
    if (r.yOffset) w.s16(*r.yOffset);
    // Height travels with the font id: it is 0 when unset, and is not written when the record has
    // no font.
    if (r.fontId) w.u16(r.height.value_or(0));
    w.u8(static_cast<uint32_t>(r.glyphs.size()));
    for (const auto& g : r.glyphs) {
        w.ub(g.index, glyphBits);
        w.sb(g.advance, advanceBits);
    }
    // Glyph entries are bit-packed; padding to a byte boundary lets the next record or the end
    // marker start on a whole byte.
    w.align();
}

void TextEncoder::editText(BitWriter& w, const DefineEditText& t) {
    using E = DefineEditText;
    // Presence bits supplied by the caller are discarded and rebuilt from the fields themselves;
    // the remaining bits pass through.
    uint16_t flags = t.flags & ~(E::kHasText | E::kHasColor | E::kHasMaxLength | E::kHasFont |
                                 E::kHasFontClass | E::kHasLayout);
    flags |= (t.initialText ? E::kHasText : 0) | (t.color ? E::kHasColor : 0) |
             (t.maxLength ? E::kHasMaxLength : 0) | (t.fontId ? E::kHasFont : 0) |
             (t.fontClass ? E::kHasFontClass : 0) | (t.hasLayout ? E::kHasLayout : 0);
    w.u16(t.id);
    w.rect(t.bounds);
    w.u8(flags >> 8);
    w.u8(flags & 0xFF);
    if (t.fontId) w.u16(*t.fontId);
    if (t.fontClass) w.string(*t.fontClass);
    // One height serves either kind of font reference, and is left out when there is neither.
    if (t.fontId || t.fontClass) w.u16(t.height.value_or(0));
    if (t.color) w.rgba(*t.color);
    if (t.maxLength) w.u16(*t.maxLength);
    if (t.hasLayout) {
        w.u8(t.align);
        w.u16(t.leftMargin);
        w.u16(t.rightMargin);
        w.u16(t.indent);
        w.s16(t.leading);
    }
    w.string(t.variableName);
    if (t.initialText) w.string(*t.initialText);
}

void TextEncoder::button(BitWriter& w, const DefineButton& b) {
    w.u16(b.id);
    // Records go to a side buffer because version 2 stores the distance to the actions before
    // them.
    BitWriter records;
    for (const auto& r : b.records) buttonRecord(records, r, b.version);
    records.u8(0);
    if (b.version == 2) {
        w.u8(b.trackAsMenu ? 1 : 0);
        // The distance counts from this field, so its own two bytes are added: 10 bytes of
        // records, end marker included, give 12. Zero means there are no actions.
        w.u16(b.actions.empty() ? 0 : static_cast<uint32_t>(records.size() + 2));
    }
    w.bytes(records.data());
    w.bytes(b.actions);
}

void TextEncoder::buttonRecord(BitWriter& w, const ButtonRecord& r, int version) {
    // Filters and blend mode exist only in version 2; for version 1 they are ignored, in the flag
    // byte as well as in the body.
    bool filters = version == 2 && r.filters, blend = version == 2 && r.blendMode;
    w.u8((blend ? 0x20 : 0) | (filters ? 0x10 : 0) | (r.states & 0x0F));
    w.u16(r.characterId);
    w.u16(r.depth);
    w.matrix(r.matrix);
    if (version == 1) return;
    w.colorTransform(r.colorTransform, true);
    if (filters) TagEncoder::filters(w, *r.filters);
    if (blend) w.u8(*r.blendMode);
}

}  // namespace swf
