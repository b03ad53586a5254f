#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace swf::avm1 {

// Gradient noise over a lattice of pseudo-random gradients, summed over
// octaves, as BitmapData.perlinNoise draws it: each octave twice the
// frequency and half the weight of the one before.
class PerlinNoise {
  public:
    struct Octave {
        double offsetX = 0, offsetY = 0;
    };
    struct Settings {
        double baseX = 1, baseY = 1;  // pixels per lattice cell of the first octave
        bool stitch = false;          // wrap the lattice at the picture's edges
        bool fractal = true;          // signed sum; otherwise the sum of magnitudes
        int width = 0, height = 0;
        std::vector<Octave> octaves;
    };

    // One channel's lattice, its gradients drawn from `seed`.
    explicit PerlinNoise(uint32_t seed);
    // The channel's value at a pixel, 0 to 255.
    int at(const Settings& s, int x, int y) const;

  private:
    double gradient(int ix, int iy, double dx, double dy) const;
    double octave(double x, double y, int periodX, int periodY) const;

    std::array<uint8_t, 512> perm_{};
};

}  // namespace swf::avm1
