#pragma once

#include "platform/swf/ShapeRecords.h"
#include "tools/swfwriter/BitWriter.h"

namespace swf {

// Writes shape records and the shape-bearing tag bodies.
class ShapeEncoder {
  public:
    static void defineShape(BitWriter& w, const DefineShape& s);
    static void defineMorphShape(BitWriter& w, const DefineMorphShape& s);
    // A glyph: one fill style bit, no line bits, then the records.
    static void glyph(BitWriter& w, const std::vector<ShapeRecord>& records);

  private:
    struct Bits {
        int fill = 0;
        int line = 0;
    };
    static Bits bitsFor(const DefineShape& s);
    static void records(BitWriter& w, const std::vector<ShapeRecord>& rs, Bits bits, int version);
    static void styleChange(BitWriter& w, const StyleChange& c, Bits bits, int version);
    static void straight(BitWriter& w, const StraightEdge& e);
    static void curved(BitWriter& w, const CurvedEdge& e);
    static int edgeBits(std::initializer_list<int32_t> values);
};

}  // namespace swf
