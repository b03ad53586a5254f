#include "platform/swf/TextTagReader.h"

#include "platform/swf/BitReader.h"
#include "platform/swf/ControlTagReader.h"
#include "platform/swf/ShapeReader.h"
#include "platform/swf/SwfError.h"

namespace swf {

// Glyph i lies between offsets i and i+1, measured from the table's start.
std::vector<std::vector<ShapeRecord>> TextTagReader::glyphs(ByteReader& table,
                                                            const std::vector<uint32_t>& offsets,
                                                            ReadBudget& budget) {
    std::vector<std::vector<ShapeRecord>> out;
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        if (offsets[i] > offsets[i + 1] || offsets[i + 1] > table.remaining() + table.position())
            throw SwfError("glyph " + std::to_string(i) + " offset out of range");
        table.seek(offsets[i]);
        ByteReader g = table.slice(offsets[i + 1] - offsets[i]);
        out.push_back(ShapeReader::glyph(g, budget));
    }
    return out;
}

DefineFont TextTagReader::font1(ByteReader& r, ReadBudget& budget) {
    DefineFont f;
    f.version = 1;
    f.id = r.u16();
    if (r.atEnd()) return f;
    ByteReader table = r.slice(r.remaining());
    // The first offset also tells the table's length, hence the glyph count.
    uint16_t first = table.u16();
    if (first < 2) return f;
    std::vector<uint32_t> offsets{first};
    for (size_t i = 1; i < first / 2u; ++i) offsets.push_back(table.u16());
    offsets.push_back(static_cast<uint32_t>(table.position() + table.remaining()));
    f.glyphs = glyphs(table, offsets, budget);
    return f;
}

DefineFont TextTagReader::font(ByteReader& r, int version, ReadBudget& budget) {
    DefineFont f;
    f.version = static_cast<uint8_t>(version);
    f.id = r.u16();
    f.flags = r.u8();
    f.language = r.u8();
    f.name = r.fixedString(r.u8());
    size_t count = r.u16();
    bool wideOffsets = f.flags & 0x08, wideCodes = f.flags & 0x04;
    ByteReader table = r.slice(r.remaining());
    std::vector<uint32_t> offsets;
    // The code table offset closes the list; some writers omit it without glyphs.
    for (size_t i = 0; i < count || (i == count && !table.atEnd()); ++i)
        offsets.push_back(wideOffsets ? table.u32() : table.u16());
    f.glyphs = glyphs(table, offsets, budget);
    if (offsets.size() > count) table.seek(offsets[count]);
    for (size_t i = 0; i < count; ++i) f.codes.push_back(wideCodes ? table.u16() : table.u8());
    if (f.flags & 0x80) f.layout = layout(table, count, wideCodes);
    r.seek(r.position() - table.remaining());
    return f;
}

FontLayout TextTagReader::layout(ByteReader& r, size_t glyphCount, bool wideCodes) {
    FontLayout l;
    l.ascent = r.u16();
    l.descent = r.u16();
    l.leading = r.s16();
    for (size_t i = 0; i < glyphCount; ++i) l.advances.push_back(r.s16());
    for (size_t i = 0; i < glyphCount; ++i) l.bounds.push_back(r.rect());
    // Flash writes an empty kerning table without its count at times.
    if (r.atEnd()) return l;
    for (int i = 0, n = r.u16(); i < n; ++i) {
        KerningRecord k;
        k.left = wideCodes ? r.u16() : r.u8();
        k.right = wideCodes ? r.u16() : r.u8();
        k.adjustment = r.s16();
        l.kerning.push_back(k);
    }
    return l;
}

DefineFontInfo TextTagReader::fontInfo(ByteReader& r, int version) {
    DefineFontInfo f;
    f.version = static_cast<uint8_t>(version);
    f.fontId = r.u16();
    f.name = r.fixedString(r.u8());
    f.flags = r.u8();
    if (version == 2) f.language = r.u8();
    bool wide = f.flags & 0x01;
    while (r.remaining() >= (wide ? 2u : 1u)) f.codes.push_back(wide ? r.u16() : r.u8());
    return f;
}

DefineText TextTagReader::text(ByteReader& r, int version) {
    DefineText t;
    t.version = static_cast<uint8_t>(version);
    t.id = r.u16();
    t.bounds = r.rect();
    t.matrix = r.matrix();
    int glyphBits = r.u8(), advanceBits = r.u8();
    if (glyphBits > 32 || advanceBits > 32) throw SwfError("glyph field wider than 32 bits");
    for (uint8_t flags = r.u8(); flags != 0; flags = r.u8())
        t.records.push_back(textRecord(r, flags, version, glyphBits, advanceBits));
    return t;
}

TextRecord TextTagReader::textRecord(ByteReader& r, uint8_t flags, int version, int glyphBits,
                                     int advanceBits) {
    TextRecord t;
    if (flags & 0x08) t.fontId = r.u16();
    if (flags & 0x04) t.color = version == 2 ? r.rgba() : r.rgb();
    if (flags & 0x01) t.xOffset = r.s16();
    if (flags & 0x02) t.yOffset = r.s16();
    if (flags & 0x08) t.height = r.u16();
    int count = r.u8();
    BitReader bits(r);
    for (int i = 0; i < count; ++i) {
        GlyphEntry g;
        g.index = bits.ub(glyphBits);
        g.advance = bits.sb(advanceBits);
        t.glyphs.push_back(g);
    }
    return t;
}

DefineEditText TextTagReader::editText(ByteReader& r) {
    using E = DefineEditText;
    E t;
    t.id = r.u16();
    t.bounds = r.rect();
    t.flags = r.u8() << 8;
    t.flags |= r.u8();
    if (t.flags & E::kHasFont) t.fontId = r.u16();
    if (t.flags & E::kHasFontClass) t.fontClass = r.string();
    if (t.flags & (E::kHasFont | E::kHasFontClass)) t.height = r.u16();
    if (t.flags & E::kHasColor) t.color = r.rgba();
    if (t.flags & E::kHasMaxLength) t.maxLength = r.u16();
    t.hasLayout = t.flags & E::kHasLayout;
    if (t.hasLayout) {
        t.align = r.u8();
        t.leftMargin = r.u16();
        t.rightMargin = r.u16();
        t.indent = r.u16();
        t.leading = r.s16();
    }
    t.variableName = r.string();
    if (t.flags & E::kHasText) t.initialText = r.string();
    return t;
}

DefineButton TextTagReader::button(ByteReader& r, int version) {
    DefineButton b;
    b.version = static_cast<uint8_t>(version);
    b.id = r.u16();
    if (version == 2) {
        b.trackAsMenu = r.u8() & 0x01;
        r.u16();  // action offset: the actions follow the records anyway
    }
    for (uint8_t flags = r.u8(); flags != 0; flags = r.u8())
        b.records.push_back(buttonRecord(r, flags, version));
    b.actions = r.rest();
    return b;
}

ButtonRecord TextTagReader::buttonRecord(ByteReader& r, uint8_t flags, int version) {
    ButtonRecord b;
    b.states = flags & 0x0F;
    b.characterId = r.u16();
    b.depth = r.u16();
    b.matrix = r.matrix();
    if (version == 1) return b;
    b.colorTransform = r.colorTransform(true);
    if (flags & 0x10) b.filters = ControlTagReader::filters(r);
    if (flags & 0x20) b.blendMode = r.u8();
    return b;
}

}  // namespace swf
