#pragma once

#include <QImage>
#include <array>

#include "platform/swf/FilterRecords.h"

namespace swf {

// The two filters that work on colours rather than on the alpha: the
// convolution and the colour matrix. Both see colours unpremultiplied, in
// 0..255, as the format's numbers are meant.
class ColorFilters {
  public:
    static void convolve(QImage& layer, const FilterDef& f);
    static void colorMatrix(QImage& layer, const std::array<float, 20>& m);
};

}  // namespace swf
