#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace swf::avm1 {

class Vm;
class Object;

// The filters BitmapData.applyFilter runs on pixels, read off the filter
// object by its property names, so that any object with a colour matrix
// filter's, a blur, glow, drop shadow, convolution or displacement map
// filter's properties serves.
class BitmapFilters {
  public:
    // Filters `pixels` (premultiplied ARGB, width by height) in place; false
    // for a filter it does not know.
    static bool apply(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width, int height);

  private:
    static void colorMatrix(const double m[20], std::vector<uint32_t>& pixels);
    static void blur(std::vector<uint32_t>& pixels, int width, int height, int radiusX, int radiusY,
                     int passes);
    // Glows and drop shadows: the alpha, moved by the shadow's distance,
    // blurred and strengthened, coloured and put beneath (or inside) the
    // pixels.
    static void shadow(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width,
                       int height);
    // Each pixel taken from where the map bitmap's channels point.
    static void displacement(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width,
                             int height);
    static void convolution(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width,
                            int height);
};

}  // namespace swf::avm1
