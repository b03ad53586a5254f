#include "platform/swf/avm1/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace swf::avm1 {

namespace {
double fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// A lattice coordinate brought into one period (0 for none).
int wrap(int i, int period) {
    if (period <= 0) return i;
    int m = i % period;
    return m < 0 ? m + period : m;
}
}  // namespace

PerlinNoise::PerlinNoise(uint32_t seed) {
    std::array<uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), uint8_t(0));
    // The same multiplicative sequence noise() draws from, so one seed
    // gives one picture.
    uint32_t state = seed % 2147483647u;
    if (state == 0) state = 1;
    for (int i = 255; i > 0; --i) {
        state = uint32_t((uint64_t(state) * 16807u) % 2147483647u);
        std::swap(p[size_t(i)], p[state % uint32_t(i + 1)]);
    }
    for (size_t i = 0; i < perm_.size(); ++i) perm_[i] = p[i & 255];
}

double PerlinNoise::gradient(int ix, int iy, double dx, double dy) const {
    uint8_t h = perm_[size_t(perm_[size_t(ix & 255)] + (iy & 255))] & 7;
    static constexpr double kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                 {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    return kDirections[h][0] * dx + kDirections[h][1] * dy;
}

double PerlinNoise::octave(double x, double y, int periodX, int periodY) const {
    double fx = std::floor(x), fy = std::floor(y);
    int x0 = int(fx), y0 = int(fy);
    double dx = x - fx, dy = y - fy;
    int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX);
    int ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
    double u = fade(dx), v = fade(dy);
    double top = lerp(gradient(xa, ya, dx, dy), gradient(xb, ya, dx - 1, dy), u);
    double bottom = lerp(gradient(xa, yb, dx, dy - 1), gradient(xb, yb, dx - 1, dy - 1), u);
    return lerp(top, bottom, v);
}

int PerlinNoise::at(const Settings& s, int x, int y) const {
    double sum = 0, weight = 1, total = 0;
    double fx = s.baseX != 0 ? 1 / s.baseX : 0, fy = s.baseY != 0 ? 1 / s.baseY : 0;
    for (const Octave& o : s.octaves) {
        // Stitching rounds the frequency to whole cells across the picture.
        int periodX = 0, periodY = 0;
        double ux = fx, uy = fy;
        if (s.stitch) {
            periodX = std::max(1, int(std::lround(s.width * fx)));
            periodY = std::max(1, int(std::lround(s.height * fy)));
            ux = s.width > 0 ? double(periodX) / s.width : 0;
            uy = s.height > 0 ? double(periodY) / s.height : 0;
        }
        double n = octave((x + o.offsetX) * ux, (y + o.offsetY) * uy, periodX, periodY);
        sum += (s.fractal ? n : std::fabs(n)) * weight;
        total += weight;
        weight /= 2;
        fx *= 2;
        fy *= 2;
    }
    if (total <= 0) return s.fractal ? 128 : 0;
    double v = sum / total;
    double scaled = s.fractal ? (v + 1) * 127.5 : v * 255;
    return std::clamp(int(std::lround(scaled)), 0, 255);
}

}  // namespace swf::avm1
