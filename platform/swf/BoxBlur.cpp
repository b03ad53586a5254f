#include "platform/swf/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace swf {

int BoxBlur::reach(double size, int passes) {
    if (size <= 1) return 0;
    return int(std::ceil((size - 1) / 2)) * passes;
}

void BoxBlur::blur(std::vector<float>& plane, int width, int height, double sizeX, double sizeY,
                   int passes) {
    for (int i = 0; i < passes; ++i) {
        if (sizeX > 1) blurRows(plane, width, height, sizeX);
        if (sizeY > 1) blurColumns(plane, width, height, sizeY);
    }
}

// Each row through a window sum that runs along it, over a copy of the row
// with zeros past both ends: the cost does not grow with the size.
void BoxBlur::blurRows(std::vector<float>& plane, int width, int height, double size) {
    double radius = (size - 1) / 2;
    int whole = int(radius);
    double edge = radius - whole;
    // line[x + whole + 1] is the row's place x.
    const size_t span = 2 * size_t(whole) + 1;
    std::vector<float> line(size_t(width) + span + 1, 0.0f);
    for (int y = 0; y < height; ++y) {
        float* row = plane.data() + size_t(y) * size_t(width);
        std::copy(row, row + width, line.begin() + std::ptrdiff_t(whole) + 1);
        // The window before place 0: line[0] up to line[span - 1].
        double window = 0;
        for (size_t k = 0; k < span; ++k) window += line[k];
        for (size_t x = 0; x < size_t(width); ++x) {
            window += double(line[x + span]) - double(line[x]);
            double outer = double(line[x]) + double(line[x + span + 1]);
            row[x] = float((window + edge * outer) / size);
        }
    }
}

// Down the columns all at once, a row at a time, each column's window sum
// running on: the plane is read in the order it lies in memory.
void BoxBlur::blurColumns(std::vector<float>& plane, int width, int height, double size) {
    double radius = (size - 1) / 2;
    int whole = int(radius);
    double edge = radius - whole;
    const std::vector<float> source(plane);
    auto row = [&](int y) -> const float* {
        return y >= 0 && y < height ? source.data() + size_t(y) * size_t(width) : nullptr;
    };
    // Before row 0 the window holds the rows above it, up to whole - 1.
    std::vector<double> window(static_cast<size_t>(width), 0.0);
    for (int y = 0; y < whole && y < height; ++y)
        for (int x = 0; x < width; ++x) window[size_t(x)] += row(y)[x];
    for (int y = 0; y < height; ++y) {
        if (const float* entering = row(y + whole))
            for (int x = 0; x < width; ++x) window[size_t(x)] += entering[x];
        const float* above = row(y - whole - 1);
        if (above)
            for (int x = 0; x < width; ++x) window[size_t(x)] -= above[x];
        const float* below = row(y + whole + 1);
        float* out = plane.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            double outer = (above ? above[x] : 0.0) + (below ? below[x] : 0.0);
            out[x] = float((window[size_t(x)] + edge * outer) / size);
        }
    }
}

}  // namespace swf
