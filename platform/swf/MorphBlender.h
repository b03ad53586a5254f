#pragma once

#include "platform/swf/ShapeRecords.h"

namespace swf {

// A morph shape at one ratio, as a plain shape: styles and edges are
// interpolated between the start and end definitions.
class MorphBlender {
  public:
    // ratio: 0 gives the start shape, 65535 the end shape.
    static DefineShape blend(const DefineMorphShape& m, uint16_t ratio);

  private:
    static std::vector<ShapeRecord> records(const DefineMorphShape& m, double t);
    static FillStyle fill(const MorphFillStyle& f, double t);
    static LineStyle line(const MorphLineStyle& l, double t);
    static Matrix lerp(const Matrix& a, const Matrix& b, double t);
    static Rgba lerp(const Rgba& a, const Rgba& b, double t);
    static CurvedEdge asCurve(const ShapeRecord& r);
};

}  // namespace swf
