/*
 * Declares stateless encoders that append a tag's body to a caller-owned BitWriter; the private
 * helpers write nested pieces or a version-specific form.
 */
#pragma once

#include "platform/swf/TagRecords.h"
#include "tools/swfwriter/BitWriter.h"

namespace swf {

// Writes the bodies of fonts, texts and buttons.
class TextEncoder {
  public:
    static void font(BitWriter& w, const DefineFont& f);
    static void fontInfo(BitWriter& w, const DefineFontInfo& f);
    static void text(BitWriter& w, const DefineText& t);
    static void editText(BitWriter& w, const DefineEditText& t);
    static void button(BitWriter& w, const DefineButton& b);

  private:
    static void font1(BitWriter& w, const DefineFont& f);
    // Pass the code width chosen for the font's own code table.
    static void layout(BitWriter& w, const FontLayout& l, bool wideCodes);
    // Both bit widths must be those already written in the text's header, and large enough for
    // each glyph.
    static void textRecord(BitWriter& w, const TextRecord& r, int version, int glyphBits,
                           int advanceBits);
    static void buttonRecord(BitWriter& w, const ButtonRecord& r, int version);
};

}  // namespace swf
