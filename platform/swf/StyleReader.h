#pragma once

#include "platform/swf/ByteReader.h"
#include "platform/swf/ShapeRecords.h"

namespace swf {

// Reads fill and line style arrays; shapeVersion as in StyleEncoder: RGB or
// RGBA colours, extended counts, LINESTYLE2.
class StyleReader {
  public:
    static ShapeStyles styles(ByteReader& r, int shapeVersion);
    static FillStyle fillStyle(ByteReader& r, int shapeVersion);
    static LineStyle lineStyle(ByteReader& r, int shapeVersion);
    static std::vector<MorphFillStyle> morphFills(ByteReader& r);
    static std::vector<MorphLineStyle> morphLines(ByteReader& r, int version);

  private:
    static size_t count(ByteReader& r, bool extended);
    static Rgba color(ByteReader& r, int shapeVersion);
    static void gradient(ByteReader& r, Gradient& g, int shapeVersion, bool focal);
    static FillKind kind(uint8_t code);
    static bool lineFlags(ByteReader& r, LineStyle& l);
    static MorphFillStyle morphFill(ByteReader& r);
    static void morphGradient(ByteReader& r, MorphFillStyle& f);
    static MorphLineStyle morphLine(ByteReader& r, int version);
};

}  // namespace swf
