#include "platform/swf/ColorFilters.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {

int byte(float v) {
    return std::isnan(v) ? 0 : int(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

QRgb premultiply(int r, int g, int b, int a) {
    return qPremultiply(qRgba(r, g, b, a));
}

}  // namespace

void ColorFilters::convolve(QImage& layer, const FilterDef& f) {
    if (f.columns == 0 || f.rows == 0 || f.matrix.size() != size_t(f.columns) * f.rows) return;
    QImage source = layer.convertToFormat(QImage::Format_ARGB32);
    int w = source.width(), h = source.height();
    float divisor = f.divisor == 0 ? 1 : f.divisor;
    QRgb outside = qRgba(f.defaultColor.r, f.defaultColor.g, f.defaultColor.b, f.defaultColor.a);
    auto pixel = [&](int x, int y) {
        if (f.clamp) {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        } else if (x < 0 || y < 0 || x >= w || y >= h) {
            return outside;
        }
        return reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
    };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < f.rows; ++j) {
                for (int i = 0; i < f.columns; ++i) {
                    float k = f.matrix[size_t(j) * f.columns + i];
                    QRgb p = pixel(x + i - f.columns / 2, y + j - f.rows / 2);
                    sum[0] += k * qRed(p), sum[1] += k * qGreen(p);
                    sum[2] += k * qBlue(p), sum[3] += k * qAlpha(p);
                }
            }
            int a = f.preserveAlpha ? qAlpha(pixel(x, y)) : byte(sum[3] / divisor + f.bias);
            line[x] = premultiply(byte(sum[0] / divisor + f.bias), byte(sum[1] / divisor + f.bias),
                                  byte(sum[2] / divisor + f.bias), a);
        }
    }
}

void ColorFilters::colorMatrix(QImage& layer, const std::array<float, 20>& m) {
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            QRgb p = qUnpremultiply(line[x]);
            float in[4] = {float(qRed(p)), float(qGreen(p)), float(qBlue(p)), float(qAlpha(p))};
            int out[4];
            for (int row = 0; row < 4; ++row) {
                const float* k = &m[size_t(row) * 5];
                out[row] = byte(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4]);
            }
            line[x] = premultiply(out[0], out[1], out[2], out[3]);
        }
    }
}

}  // namespace swf
