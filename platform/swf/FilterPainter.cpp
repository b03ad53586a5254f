#include "platform/swf/FilterPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/swf/BoxBlur.h"
#include "platform/swf/ColorFilters.h"
#include "platform/swf/Limits.h"

namespace swf {

namespace {

using Plane = std::vector<float>;

Plane alphaOf(const QImage& image) {
    Plane out(size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[size_t(y) * image.width() + x] = qAlpha(line[x]) / 255.0f;
    }
    return out;
}

// The plane's value at a point shifted by a whole number of pixels.
float shifted(const Plane& p, int w, int h, int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : p[size_t(y) * w + x];
}

struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

Premultiplied premultiplied(const Rgba& c, float amount) {
    float a = c.a / 255.0f * amount;
    return {c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}

// Gradient filters colour each pixel by where its amount falls on their
// gradient (0..255).
Premultiplied gradientAt(const std::vector<GradientStop>& stops, float position) {
    if (stops.empty()) return {};
    if (position <= stops.front().ratio) return premultiplied(stops.front().color, 1);
    for (size_t i = 1; i < stops.size(); ++i) {
        if (position > stops[i].ratio) continue;
        const GradientStop &a = stops[i - 1], &b = stops[i];
        float t = b.ratio == a.ratio ? 1 : (position - a.ratio) / float(b.ratio - a.ratio);
        Premultiplied pa = premultiplied(a.color, 1), pb = premultiplied(b.color, 1);
        return {pa.r + (pb.r - pa.r) * t, pa.g + (pb.g - pa.g) * t, pa.b + (pb.b - pa.b) * t,
                pa.a + (pb.a - pa.a) * t};
    }
    return premultiplied(stops.back().color, 1);
}

QRgb toPixel(const Premultiplied& c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    int a = byte(c.a);
    return qRgba(std::min(byte(c.r), a), std::min(byte(c.g), a), std::min(byte(c.b), a), a);
}

Premultiplied fromPixel(QRgb p) {
    return {qRed(p) / 255.0f, qGreen(p) / 255.0f, qBlue(p) / 255.0f, qAlpha(p) / 255.0f};
}

Premultiplied over(const Premultiplied& top, const Premultiplied& under) {
    float k = 1 - top.a;
    return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

Premultiplied times(const Premultiplied& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

// Puts a filter's own picture (the shadow, glow or bevel) together with the
// object: knocked out, alone, over it or under it.
QRgb combine(QRgb source, const Premultiplied& effect, const FilterDef& f, bool effectOnTop) {
    Premultiplied src = fromPixel(source);
    if (f.knockout) return toPixel(effectOnTop ? effect : times(effect, 1 - src.a));
    if (!f.compositeSource) return toPixel(effect);
    return toPixel(effectOnTop ? over(effect, src) : over(src, effect));
}

}  // namespace

double FilterPainter::size(double stagePixels) const {
    double device = std::clamp(stagePixels, 0.0, Limits::kMaxFilterBlur) * scale_;
    return std::min(device, Limits::kMaxFilterBlur);
}

int FilterPainter::passes(const FilterDef& f) const {
    return std::clamp(f.passes, 0, Limits::kMaxFilterPasses);
}

QPointF FilterPainter::offset(const FilterDef& f) const {
    double d = std::clamp(f.distance, -Limits::kMaxFilterBlur, Limits::kMaxFilterBlur) * scale_;
    return {std::cos(f.angle) * d, std::sin(f.angle) * d};
}

int FilterPainter::reach(const std::vector<FilterDef>& filters) const {
    int total = 0;
    for (const FilterDef& f : filters) {
        if (f.kind == FilterKind::ColorMatrix || f.kind == FilterKind::Convolution) continue;
        QPointF o = offset(f);
        total += std::max(BoxBlur::reach(size(f.blurX), passes(f)),
                          BoxBlur::reach(size(f.blurY), passes(f))) +
                 int(std::ceil(std::max(std::abs(o.x()), std::abs(o.y()))));
    }
    return std::min(total, 4 * int(Limits::kMaxFilterBlur));
}

void FilterPainter::apply(QImage& layer, const std::vector<FilterDef>& filters,
                          int64_t& budget) const {
    for (size_t i = 0; i < filters.size() && i < Limits::kMaxFiltersPerObject; ++i) {
        const FilterDef& f = filters[i];
        int64_t work = int64_t(layer.width()) * layer.height() * std::max(1, passes(f));
        if (work > budget) continue;
        budget -= work;
        switch (f.kind) {
            case FilterKind::Blur:
                blurAll(layer, f);
                break;
            case FilterKind::DropShadow:
            case FilterKind::Glow:
            case FilterKind::GradientGlow:
                shadow(layer, f);
                break;
            case FilterKind::Bevel:
            case FilterKind::GradientBevel:
                bevel(layer, f);
                break;
            case FilterKind::Convolution:
                ColorFilters::convolve(layer, f);
                break;
            case FilterKind::ColorMatrix:
                ColorFilters::colorMatrix(layer, f.colorMatrix);
                break;
        }
    }
}

void FilterPainter::blurAll(QImage& layer, const FilterDef& f) const {
    int w = layer.width(), h = layer.height();
    std::array<Plane, 4> planes;
    for (auto& p : planes) p.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            planes[0][i] = qRed(line[x]), planes[1][i] = qGreen(line[x]);
            planes[2][i] = qBlue(line[x]), planes[3][i] = qAlpha(line[x]);
        }
    }
    for (auto& p : planes) BoxBlur::blur(p, w, h, size(f.blurX), size(f.blurY), passes(f));
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            auto byte = [&](const Plane& p) {
                return int(std::lround(std::clamp(p[i], 0.0f, 255.0f)));
            };
            int a = byte(planes[3]);
            line[x] = qRgba(std::min(byte(planes[0]), a), std::min(byte(planes[1]), a),
                            std::min(byte(planes[2]), a), a);
        }
    }
}

// Drop shadows and glows: the object's alpha (or, inside, its opposite)
// blurred, moved, strengthened and coloured.
void FilterPainter::shadow(QImage& layer, const FilterDef& f) const {
    int w = layer.width(), h = layer.height();
    Plane alpha = alphaOf(layer);
    Plane mask = alpha;
    if (f.inner)
        for (float& v : mask) v = 1 - v;
    BoxBlur::blur(mask, w, h, size(f.blurX), size(f.blurY), passes(f));
    QPointF o = offset(f);
    int dx = int(std::lround(o.x())), dy = int(std::lround(o.y()));
    bool gradient = f.kind == FilterKind::GradientGlow;
    bool full = gradient && f.onTop;
    Rgba colour = f.colors.empty() ? Rgba{} : f.colors.front().color;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float a = alpha[size_t(y) * w + x];
            float amount =
                std::clamp(shifted(mask, w, h, x - dx, y - dy) * float(f.strength), 0.0f, 1.0f);
            if (f.inner) amount *= a;
            Premultiplied effect =
                gradient ? gradientAt(f.colors, amount * 255) : premultiplied(colour, amount);
            line[x] = combine(line[x], effect, f, f.inner || full);
        }
    }
}

// Bevels: the blurred alpha seen from the light's side gives the highlight,
// from the other side the shadow.
void FilterPainter::bevel(QImage& layer, const FilterDef& f) const {
    int w = layer.width(), h = layer.height();
    Plane alpha = alphaOf(layer);
    Plane blurred = alpha;
    BoxBlur::blur(blurred, w, h, size(f.blurX), size(f.blurY), passes(f));
    QPointF o = offset(f);
    int dx = int(std::lround(o.x())), dy = int(std::lround(o.y()));
    bool gradient = f.kind == FilterKind::GradientBevel;
    Rgba highlight = f.colors.size() > 0 ? f.colors[0].color : Rgba{};
    Rgba shade = f.colors.size() > 1 ? f.colors[1].color : Rgba{};
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float a = alpha[size_t(y) * w + x];
            float lit =
                shifted(blurred, w, h, x + dx, y + dy) - shifted(blurred, w, h, x - dx, y - dy);
            float v = std::clamp(lit * float(f.strength), -1.0f, 1.0f);
            Premultiplied effect = gradient ? gradientAt(f.colors, 128 - v * 127)
                                            : over(premultiplied(highlight, std::max(v, 0.0f)),
                                                   premultiplied(shade, std::max(-v, 0.0f)));
            float keep = f.onTop ? 1 : f.inner ? a : 1 - a;
            line[x] = combine(line[x], times(effect, keep), f, f.inner || f.onTop);
        }
    }
}

}  // namespace swf
