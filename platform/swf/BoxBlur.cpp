#include "platform/swf/BoxBlur.h"

#include <cmath>

namespace swf {

int BoxBlur::reach(double size, int passes) {
    if (size <= 1) return 0;
    return int(std::ceil((size - 1) / 2)) * passes;
}

void BoxBlur::blur(std::vector<float>& plane, int width, int height, double sizeX, double sizeY,
                   int passes) {
    for (int i = 0; i < passes; ++i) {
        if (sizeX > 1) blurLines(plane, height, width, 1, width, sizeX);
        if (sizeY > 1) blurLines(plane, width, height, width, 1, sizeY);
    }
}

// Each line through prefix sums, so the cost does not grow with the size.
void BoxBlur::blurLines(std::vector<float>& plane, int count, int length, int step, int next,
                        double size) {
    double radius = (size - 1) / 2;
    int whole = int(radius);
    double edge = radius - whole;
    std::vector<double> sums(static_cast<size_t>(length) + 1);
    std::vector<float> line(static_cast<size_t>(length));
    auto at = [&](int i) { return i >= 0 && i < length ? double(line[size_t(i)]) : 0.0; };
    auto sum = [&](int from, int to) {  // from..to inclusive, clipped to the line
        from = std::max(from, 0);
        to = std::min(to, length - 1);
        return to < from ? 0.0 : sums[size_t(to) + 1] - sums[size_t(from)];
    };
    for (int l = 0; l < count; ++l) {
        float* start = plane.data() + size_t(l) * next;
        for (int i = 0; i < length; ++i) {
            line[size_t(i)] = start[size_t(i) * step];
            sums[size_t(i) + 1] = sums[size_t(i)] + line[size_t(i)];
        }
        for (int i = 0; i < length; ++i) {
            double v = sum(i - whole, i + whole) + edge * (at(i - whole - 1) + at(i + whole + 1));
            start[size_t(i) * step] = float(v / size);
        }
    }
}

}  // namespace swf
