#pragma once

#include "platform/swf/ShapeRecords.h"
#include "tools/swfwriter/BitWriter.h"

namespace swf {

// Writes fill and line style arrays. shapeVersion picks RGB (1, 2) or RGBA
// (3, 4) colours, the extended count (2 and up) and LINESTYLE2 (4).
class StyleEncoder {
  public:
    static void styles(BitWriter& w, const ShapeStyles& s, int shapeVersion);
    static void fillStyle(BitWriter& w, const FillStyle& f, int shapeVersion);
    static void lineStyle(BitWriter& w, const LineStyle& l, int shapeVersion);
    static void morphFills(BitWriter& w, const std::vector<MorphFillStyle>& fills);
    static void morphLines(BitWriter& w, const std::vector<MorphLineStyle>& lines, int version);

  private:
    static void count(BitWriter& w, size_t n, bool extended);
    static void color(BitWriter& w, const Rgba& c, int shapeVersion);
    static void gradient(BitWriter& w, const Gradient& g, int shapeVersion, bool focal);
    static void lineFlags(BitWriter& w, const LineStyle& l);
    static void morphFill(BitWriter& w, const MorphFillStyle& f);
    static void morphLine(BitWriter& w, const MorphLineStyle& l, int version);
};

}  // namespace swf
