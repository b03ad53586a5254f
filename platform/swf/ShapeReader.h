#pragma once

#include "platform/swf/BitReader.h"
#include "platform/swf/ReadBudget.h"
#include "platform/swf/ShapeRecords.h"

namespace swf {

// Reads shapes, morph shapes and glyphs. Style indices are checked against
// the styles in force, so whoever draws the records can trust them.
class ShapeReader {
  public:
    static DefineShape defineShape(ByteReader& r, int version, ReadBudget& budget);
    static DefineMorphShape defineMorphShape(ByteReader& r, int version, ReadBudget& budget);
    static std::vector<ShapeRecord> glyph(ByteReader& r, ReadBudget& budget);

  private:
    struct State {
        int version = 1;
        size_t fills = 0;  // styles in force; SIZE_MAX skips the check
        size_t lines = 0;
        int fillBits = 0;
        int lineBits = 0;
    };
    static std::vector<ShapeRecord> records(ByteReader& r, State s, ReadBudget& budget);
    static StyleChange styleChange(ByteReader& r, BitReader& bits, uint32_t flags, State& s);
    static ShapeRecord edge(BitReader& bits);
    static void check(const char* what, uint32_t index, size_t count);
};

}  // namespace swf
