#pragma once

#include "platform/swf/ByteReader.h"
#include "platform/swf/ReadBudget.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// Reads fonts, texts, edit texts and buttons.
class TextTagReader {
  public:
    static DefineFont font1(ByteReader& r, ReadBudget& budget);
    static DefineFont font(ByteReader& r, int version, ReadBudget& budget);
    static DefineFontInfo fontInfo(ByteReader& r, int version);
    static DefineText text(ByteReader& r, int version);
    static DefineEditText editText(ByteReader& r);
    static DefineButton button(ByteReader& r, int version);

  private:
    static std::vector<std::vector<ShapeRecord>> glyphs(ByteReader& table,
                                                        const std::vector<uint32_t>& offsets,
                                                        ReadBudget& budget);
    static FontLayout layout(ByteReader& r, size_t glyphCount, bool wideCodes);
    static TextRecord textRecord(ByteReader& r, uint8_t flags, int version, int glyphBits,
                                 int advanceBits);
    static ButtonRecord buttonRecord(ByteReader& r, uint8_t flags, int version);
};

}  // namespace swf
