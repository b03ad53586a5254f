/*
 * Applies a filter object to a buffer of premultiplied ARGB pixels in place. BitmapFilters::apply
 * recognises the filter by the properties it has, not by its class, charges the script for the
 * work through vm.spend, and hands over to one routine per effect. The routines read their
 * settings back through script properties, so angles arrive in degrees and alphas as 0 to 1.
 * Colour matrix and convolution work on straight colour and convert at both ends, while blur and
 * shadow stay premultiplied. The buffer keeps its size, so whatever an effect would put beyond the
 * edges is lost.
 */
#include "platform/swf/avm1/BitmapFilters.h"

#include <algorithm>
#include <cmath>

#include "platform/swf/avm1/BitmapSurface.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Bounds a kernel to 225 weights, both in the cost worked out by apply and in the convolution
// itself; the two have to agree.
constexpr int kMaxKernelSide = 15;

// Pixels are packed with alpha at shift 24, red at 16, green at 8 and blue at 0.
uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Anything but a real array counts as missing, so an object whose `matrix` is a plain object is
// taken neither for a convolution nor for a colour matrix.
Object* arrayOf(Vm& vm, Object* filter, const char* name) {
    Object* a = vm.get(filter, name).asObject();
    return a && a->kind == ObjectKind::Array ? a : nullptr;
}

// The exclusions matter as much as the two blur amounts, since shadows, glows and gradients have
// those as well.
bool isBlur(Vm& vm, Object* filter) {
    return vm.has(filter, "blurX") && vm.has(filter, "blurY") && !vm.has(filter, "distance") &&
           !vm.has(filter, "color") && !vm.has(filter, "colors");
}

// Glows have a colour and no distance; drop shadows have both.
bool isShadow(Vm& vm, Object* filter) {
    return vm.has(filter, "blurX") && vm.has(filter, "color") && vm.has(filter, "strength") &&
           !vm.has(filter, "highlightColor") && !vm.has(filter, "colors");
}

bool isConvolution(Vm& vm, Object* filter) {
    // A colour matrix has a `matrix` array too; the two side lengths are what tell a convolution
    // from it.
    return vm.has(filter, "matrixX") && vm.has(filter, "matrixY") && arrayOf(vm, filter, "matrix");
}

// A blur's radius: the reference blurs by whole pixels, half the amount
// each side.
int blurRadius(Vm& vm, Object* filter, const char* name) {
    double v = vm.toNumber(vm.get(filter, name));
    if (!std::isfinite(v)) return 0;
    // Amounts 4 and 5 both give radius 2, a window of 5 pixels. Anything below 2 gives 0, which
    // makes blur skip that direction.
    return int(std::clamp(v, 0.0, 255.0)) / 2;
}

int blurPasses(Vm& vm, Object* filter) {
    double q = vm.toNumber(vm.get(filter, "quality"));
    // A quality that isn't finite means one pass, but 0 stays 0: a plain blur then changes
    // nothing, while shadow raises it to one.
    return std::isfinite(q) ? std::clamp(int(q), 0, 15) : 1;
}
}  // namespace

bool BitmapFilters::apply(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width,
                          int height) {
    if (!filter) return false;
    int64_t area = int64_t(width) * height;
    // This test has to come before the colour matrix one, which would accept any object with a
    // `matrix` array.
    if (isConvolution(vm, filter)) {
        // Each pixel weighs as many as the kernel has; the script pays.
        int64_t taps =
            int64_t(std::clamp(vm.toInt32(vm.get(filter, "matrixX")), 1, kMaxKernelSide)) *
            std::clamp(vm.toInt32(vm.get(filter, "matrixY")), 1, kMaxKernelSide);
        // A 3 by 3 kernel over 1024 by 1024 pixels costs 1048576 * 9 / 1024 = 9216. The cap keeps
        // the 64-bit product within an int.
        vm.spend(int(std::min<int64_t>(area * taps / 1024, 1 << 30)));
        convolution(vm, filter, pixels, width, height);
        return true;
    }
    if (Object* matrix = arrayOf(vm, filter, "matrix")) {
        double m[20] = {};
        std::vector<Value> given = Vm::ownElements(matrix);
        for (size_t i = 0; i < 20; ++i) {
            // Missing entries and those that aren't finite become 0, so a short array still yields
            // a full set of 20 numbers.
            double v = i < given.size() ? vm.toNumber(given[i]) : 0;
            m[i] = std::isfinite(v) ? v : 0;
        }
        colorMatrix(m, pixels);
        return true;
    }
    if (vm.has(filter, "mapBitmap") && vm.has(filter, "componentX")) {
        vm.spend(int(std::min<int64_t>(area / 512 + 1, 1 << 30)));
        displacement(vm, filter, pixels, width, height);
        return true;
    }
    if (isShadow(vm, filter)) {
        // Each pass goes over the picture twice, across and down; the extra 2 stands for building
        // the mask and laying the shade.
        vm.spend(int(std::min<int64_t>(area * (blurPasses(vm, filter) * 2 + 2) / 1024, 1 << 30)));
        shadow(vm, filter, pixels, width, height);
        return true;
    }
    if (isBlur(vm, filter)) {
        vm.spend(int(std::min<int64_t>(area * blurPasses(vm, filter) * 2 / 1024, 1 << 30)));
        blur(pixels, width, height, blurRadius(vm, filter, "blurX"),
             blurRadius(vm, filter, "blurY"), blurPasses(vm, filter));
        return true;
    }
    // No test matched, gradients among them, since `colors` rules out both shadow and blur. The
    // pixels are untouched and nothing was charged.
    return false;
}

// The matrix works on straight colour: rows give red, green, blue and
// alpha from the four channels and an offset.
void BitmapFilters::colorMatrix(const double m[20], std::vector<uint32_t>& pixels) {
    for (uint32_t& p : pixels) {
        uint32_t argb = BitmapSurface::unmultiply(p);
        double in[4] = {double(channel(argb, 16)), double(channel(argb, 8)),
                        double(channel(argb, 0)), double(channel(argb, 24))};
        uint32_t out[4] = {0, 0, 0, 0};
        for (int row = 0; row < 4; ++row) {
            const double* r = m + row * 5;
            // The offset r[4] is in channel units of 0 to 255: red 230 kept at weight 1 with an
            // offset of 50 gives 280, which is clamped to 255.
            double v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
            // The bounds are written as longs because std::clamp needs the same type as lround
            // returns.
            out[row] = uint32_t(std::clamp(std::lround(v), 0l, 255l));
        }
        p = BitmapSurface::premultiply((out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2]);
    }
}

// Box blurs, one per pass, across and then down, on premultiplied pixels;
// beyond the edge is transparent.
void BitmapFilters::blur(std::vector<uint32_t>& pixels, int width, int height, int radiusX,
                         int radiusY, int passes) {
    // Holds the row or column as it was before this pass, because the results overwrite the pixels
    // while the running sum still needs the old values.
    std::vector<uint32_t> line;
    auto run = [&](int count, int length, int radius, auto at) {
        if (radius <= 0) return;
        line.resize(size_t(length));
        int taps = 2 * radius + 1;
        for (int n = 0; n < count; ++n) {
            for (int i = 0; i < length; ++i) line[size_t(i)] = at(n, i);
            for (int shift = 0; shift < 32; shift += 8) {
                int64_t sum = 0;
                // Fills the window around position 0; from there each step drops one value and
                // adds one, so the cost doesn't grow with the radius.
                for (int i = -radius; i <= radius; ++i)
                    if (i >= 0 && i < length) sum += channel(line[size_t(i)], shift);
                for (int i = 0; i < length; ++i) {
                    uint32_t& target = at(n, i);
                    // Each channel is divided and cut down the same way, so a colour that was no
                    // larger than its alpha stays so and the pixel remains validly premultiplied.
                    target = (target & ~(0xFFu << shift)) | (uint32_t(sum / taps) << shift);
                    int leaving = i - radius, entering = i + radius + 1;
                    if (leaving >= 0) sum -= channel(line[size_t(leaving)], shift);
                    if (entering < length) sum += channel(line[size_t(entering)], shift);
                }
            }
        }
    };
    for (int pass = 0; pass < passes; ++pass) {
        run(height, width, radiusX, [&](int y, int x) -> uint32_t& {
            return pixels[size_t(y) * size_t(width) + size_t(x)];
        });
        run(width, height, radiusY, [&](int x, int y) -> uint32_t& {
            return pixels[size_t(y) * size_t(width) + size_t(x)];
        });
    }
}

void BitmapFilters::shadow(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width,
                           int height) {
    double distance = vm.has(filter, "distance") ? vm.toNumber(vm.get(filter, "distance")) : 0;
    double angle = vm.toNumber(vm.get(filter, "angle")) * M_PI / 180;
    // Glows have no angle, and an undefined one may convert to NaN. Either value failing resets
    // both, which centres the shade on the pixels.
    if (!std::isfinite(distance) || !std::isfinite(angle)) distance = angle = 0;
    distance = std::clamp(distance, -4096.0, 4096.0);
    // Distance 4 at 45 degrees gives 2.83 each way, rounded to a shift of 3 and 3.
    int dx = int(std::lround(distance * std::cos(angle)));
    int dy = int(std::lround(distance * std::sin(angle)));
    double strength = vm.toNumber(vm.get(filter, "strength"));
    if (!std::isfinite(strength)) strength = 0;
    strength = std::clamp(strength, 0.0, 255.0);
    double alpha = vm.toNumber(vm.get(filter, "alpha"));
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0;
    uint32_t rgb = uint32_t(vm.toInt32(vm.get(filter, "color"))) & 0xFFFFFF;
    bool inner = vm.toBool(vm.get(filter, "inner"));
    bool knockout = vm.toBool(vm.get(filter, "knockout"));
    bool hide = vm.toBool(vm.get(filter, "hideObject"));
    // The mask: the pixels' alpha (or, inside, what lies outside them),
    // moved, as the alpha channel of an otherwise empty picture.
    std::vector<uint32_t> mask(pixels.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sx = x - dx, sy = y - dy;
            uint32_t a = sx >= 0 && sy >= 0 && sx < width && sy < height
                             ? pixels[size_t(sy) * size_t(width) + size_t(sx)] >> 24
                             : 0;
            // A source position outside the picture has alpha 0, which the inner case turns into
            // 255, so an inner shade also comes in from the picture's edges.
            mask[size_t(y) * size_t(width) + size_t(x)] = (inner ? 255 - a : a) << 24;
        }
    }
    blur(mask, width, height, blurRadius(vm, filter, "blurX"), blurRadius(vm, filter, "blurY"),
         std::max(1, blurPasses(vm, filter)));
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t self = pixels[i], own = self >> 24;
        // The cap comes before alpha, so a high strength hardens the shade but can't make it more
        // opaque than alpha allows. A mask of 85 at strength 2 and alpha 0.5 gives 170, then 85.
        double m = std::min(255.0, (mask[i] >> 24) * strength) * alpha;
        // Scales the shade by the pixel's own alpha, so an inner shade doesn't spill onto
        // transparent pixels.
        if (inner) m = m * own / 255;
        uint32_t shade = BitmapSurface::premultiply((uint32_t(std::lround(m)) << 24) | rgb);
        uint32_t out = 0;
        if (inner) {
            // Inside: the shade over the pixels, or alone when knocked out.
            out = knockout ? shade : 0;
            if (!knockout) {
                // Shade alpha 85 over an opaque pixel leaves 170 / 255 of that pixel showing, and
                // the alphas add up to 255 again.
                uint32_t sa = shade >> 24, keep = 255 - sa;
                for (int c = 0; c < 32; c += 8)
                    out |=
                        std::min<uint32_t>(255, channel(shade, c) + channel(self, c) * keep / 255)
                        << c;
            }
        } else if (knockout || hide) {
            // Only the shade, cut away where the pixels are when knocked out.
            uint32_t keep = knockout ? 255 - own : 255;
            for (int c = 0; c < 32; c += 8) out |= (channel(shade, c) * keep / 255) << c;
        } else {
            // The pixels lie over the shade here, so the shade shows in proportion to their
            // transparency and not at all under opaque ones.
            uint32_t keep = 255 - own;
            for (int c = 0; c < 32; c += 8)
                out |= std::min<uint32_t>(255, channel(self, c) + channel(shade, c) * keep / 255)
                       << c;
        }
        pixels[i] = out;
    }
}

void BitmapFilters::displacement(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width,
                                 int height) {
    BitmapSurface* map = liveSurface(vm.get(filter, "mapBitmap"));
    // Without a live map there is nothing to read shifts from, and the pixels stay as they are,
    // though apply still reports the filter as handled.
    if (!map) return;
    Value at = vm.get(filter, "mapPoint");
    int64_t mx = at.asObject() ? vm.toInt32(vm.get(at, "x")) : 0;
    int64_t my = at.asObject() ? vm.toInt32(vm.get(at, "y")) : 0;
    auto shiftOf = [&](const char* name) {
        return BitmapSurface::channelShift(vm.toInt32(vm.get(filter, name)));
    };
    int cx = shiftOf("componentX"), cy = shiftOf("componentY");
    auto scale = [&](const char* name) {
        double v = vm.toNumber(vm.get(filter, name));
        return std::isfinite(v) ? std::clamp(v, -65535.0, 65535.0) : 0.0;
    };
    double sx = scale("scaleX"), sy = scale("scaleY");
    QString mode = vm.toString(vm.get(filter, "mode"));
    double alpha = vm.toNumber(vm.get(filter, "alpha"));
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0;
    // Premultiplied because it is written straight into the pixels; the colour convolution uses
    // beyond the edge stays straight, since it goes into the sums.
    uint32_t outside =
        BitmapSurface::premultiply((uint32_t(std::lround(alpha * 255)) << 24) |
                                   (uint32_t(vm.toInt32(vm.get(filter, "color"))) & 0xFFFFFF));
    // Pixels are fetched from this copy, as the fetch may land on one that the loop has already
    // replaced.
    const std::vector<uint32_t> from = pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int64_t qx = x - mx, qy = y - my;
            // Pixels the map doesn't cover, once it is placed at mapPoint, are left alone.
            if (qx < 0 || qy < 0 || qx >= map->width() || qy >= map->height()) continue;
            // Straight values are needed: a premultiplied channel would be darkened by the map's
            // transparency and so change the shift.
            uint32_t m = BitmapSurface::unmultiply(map->stored(int(qx), int(qy)));
            // 128 means no shift, and a negative channel shift means no channel was picked, so
            // that axis stays still. At scale 10, a value of 192 gives 2.5 and 64 gives -2.5.
            double dx = cx < 0 ? 0 : (double(channel(m, cx)) - 128) * sx / 256;
            double dy = cy < 0 ? 0 : (double(channel(m, cy)) - 128) * sy / 256;
            // floor rounds towards minus infinity, so 2.5 moves by 2 and -2.5 by -3; a plain cast
            // would give -2.
            int64_t px = x + int64_t(std::floor(dx)), py = y + int64_t(std::floor(dy));
            uint32_t& out = pixels[size_t(y) * size_t(width) + size_t(x)];
            if (px >= 0 && py >= 0 && px < width && py < height) {
                out = from[size_t(py) * size_t(width) + size_t(px)];
            } else if (mode == "wrap") {
                // The % operator keeps the sign, so the width is added before taking it again: -1
                // in a width of 10 becomes 9.
                px = ((px % width) + width) % width, py = ((py % height) + height) % height;
                out = from[size_t(py) * size_t(width) + size_t(px)];
            } else if (mode == "clamp") {
                px = std::clamp<int64_t>(px, 0, width - 1),
                py = std::clamp<int64_t>(py, 0, height - 1);
                out = from[size_t(py) * size_t(width) + size_t(px)];
            } else if (mode == "color") {
                out = outside;
            }  // "ignore" keeps the pixel where it is
        }
    }
}

// matrixX by matrixY weights over straight colour, divided and biased;
// edge pixels repeat when clamping, else the filter's colour lies beyond.
void BitmapFilters::convolution(Vm& vm, Object* filter, std::vector<uint32_t>& pixels, int width,
                                int height) {
    int mx = std::clamp(vm.toInt32(vm.get(filter, "matrixX")), 0, kMaxKernelSide);
    int my = std::clamp(vm.toInt32(vm.get(filter, "matrixY")), 0, kMaxKernelSide);
    Object* matrix = arrayOf(vm, filter, "matrix");
    if (mx == 0 || my == 0 || !matrix) return;
    // Weights the array doesn't supply stay 0, and entries past mx * my are ignored.
    std::vector<double> k(size_t(mx) * size_t(my), 0);
    std::vector<Value> given = Vm::ownElements(matrix);
    for (size_t i = 0; i < k.size() && i < given.size(); ++i) {
        double v = vm.toNumber(given[i]);
        k[i] = std::isfinite(v) ? v : 0;
    }
    double divisor = vm.toNumber(vm.get(filter, "divisor"));
    // A zero divisor would make the division below infinite or NaN, so it counts as 1.
    if (!std::isfinite(divisor) || divisor == 0) divisor = 1;
    double bias = vm.toNumber(vm.get(filter, "bias"));
    if (!std::isfinite(bias)) bias = 0;
    bool preserveAlpha = vm.toBool(vm.get(filter, "preserveAlpha"));
    Value clampValue = vm.get(filter, "clamp");
    bool clampEdges = clampValue.isUndefined() || vm.toBool(clampValue);
    uint32_t outside =
        (uint32_t(std::clamp(vm.toNumber(vm.get(filter, "alpha")), 0.0, 1.0) * 255) << 24) |
        (uint32_t(vm.toInt32(vm.get(filter, "color"))) & 0xFFFFFF);
    // A straight-colour copy of the whole picture, so neighbours are read as they were before the
    // loop began writing.
    std::vector<uint32_t> from(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) from[i] = BitmapSurface::unmultiply(pixels[i]);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < my; ++j) {
                for (int i = 0; i < mx; ++i) {
                    // The kernel is centred at half its size, rounded down: a side of 3 covers
                    // offsets -1 to 1, a side of 2 covers -1 and 0. Weights are applied in array
                    // order, without mirroring.
                    int sx = x + i - mx / 2, sy = y + j - my / 2;
                    uint32_t p = outside;
                    if (clampEdges || (sx >= 0 && sy >= 0 && sx < width && sy < height)) {
                        sx = std::clamp(sx, 0, width - 1), sy = std::clamp(sy, 0, height - 1);
                        p = from[size_t(sy) * size_t(width) + size_t(sx)];
                    }
                    double w = k[size_t(j) * size_t(mx) + size_t(i)];
                    for (int c = 0; c < 4; ++c) sum[c] += w * channel(p, c * 8);
                }
            }
            uint32_t self = from[size_t(y) * size_t(width) + size_t(x)];
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                // The bias is in channel units and added after dividing: nine weights of 1 over
                // pixels of 90, with divisor 9 and bias 10, give 100.
                long v = std::clamp(std::lround(sum[c] / divisor + bias), 0l, 255l);
                out |= uint32_t(v) << (c * 8);
            }
            // Puts the pixel's old alpha back in place of the weighted one. This has to precede
            // premultiplying, which scales the colour by whichever alpha is final.
            if (preserveAlpha) out = (out & 0xFFFFFF) | (self & 0xFF000000u);
            pixels[size_t(y) * size_t(width) + size_t(x)] = BitmapSurface::premultiply(out);
        }
    }
}

}  // namespace swf::avm1
