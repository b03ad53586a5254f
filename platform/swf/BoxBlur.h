#pragma once

#include <vector>

namespace swf {

// The blur of the blur, shadow, glow and bevel filters: a box across, then
// a box down, repeated once per pass (three passes come close to a Gaussian).
// A box of a fractional size weighs its two outermost pixels by the
// fraction. Outside the plane counts as 0.
class BoxBlur {
  public:
    // `plane` holds width*height values, row by row.
    static void blur(std::vector<float>& plane, int width, int height, double sizeX, double sizeY,
                     int passes);
    // How many pixels a blur reaches past its source on each side.
    static int reach(double size, int passes);

  private:
    static void blurRows(std::vector<float>& plane, int width, int height, double size);
    static void blurColumns(std::vector<float>& plane, int width, int height, double size);
};

}  // namespace swf
