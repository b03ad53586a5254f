#pragma once

#include <QColor>
#include <QTransform>

#include "platform/swf/Geometry.h"

namespace swf {

// A colour transform as the renderer composes it down the tree: factors
// (1 = unchanged) and adds in colour units, in float so composing many
// levels neither overflows nor loses the 8.8 precision.
struct CxForm {
    float mul[4] = {1, 1, 1, 1};  // r, g, b, a
    float add[4] = {0, 0, 0, 0};
};

// Conversions and composition of the file's matrices and colour transforms.
class ColorMath {
  public:
    static QTransform toQt(const Matrix& m);
    static CxForm toCx(const ColorTransform& c);
    // parent applied after child.
    static CxForm compose(const CxForm& parent, const CxForm& child);
    static bool isIdentity(const CxForm& c);
    static QColor apply(const CxForm& c, const Rgba& color);
    static QColor toQColor(const Rgba& color);
};

}  // namespace swf
