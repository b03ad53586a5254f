#include "platform/swf/ColorMath.h"

#include <algorithm>

namespace swf {

QTransform ColorMath::toQt(const Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

CxForm ColorMath::toCx(const ColorTransform& c) {
    CxForm x;
    const int16_t mul[] = {c.rMul, c.gMul, c.bMul, c.aMul};
    const int16_t add[] = {c.rAdd, c.gAdd, c.bAdd, c.aAdd};
    for (int i = 0; i < 4; ++i) {
        x.mul[i] = mul[i] / 256.0f;
        x.add[i] = add[i];
    }
    return x;
}

CxForm ColorMath::compose(const CxForm& parent, const CxForm& child) {
    CxForm x;
    for (int i = 0; i < 4; ++i) {
        x.mul[i] = child.mul[i] * parent.mul[i];
        x.add[i] = child.add[i] * parent.mul[i] + parent.add[i];
    }
    return x;
}

bool ColorMath::isIdentity(const CxForm& c) {
    for (int i = 0; i < 4; ++i)
        if (c.mul[i] != 1 || c.add[i] != 0) return false;
    return true;
}

QColor ColorMath::apply(const CxForm& c, const Rgba& color) {
    const float v[] = {float(color.r), float(color.g), float(color.b), float(color.a)};
    int out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<int>(std::clamp(v[i] * c.mul[i] + c.add[i], 0.0f, 255.0f));
    return QColor(out[0], out[1], out[2], out[3]);
}

QColor ColorMath::toQColor(const Rgba& c) {
    return QColor(c.r, c.g, c.b, c.a);
}

}  // namespace swf
