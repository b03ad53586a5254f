/*
 * Maps a movie frame, measured in twips, onto a window. The mode picks the scale, the four edge
 * flags decide where leftover space goes, and transform joins both with the frame's origin into
 * one matrix. stageSize and transform work from frameSize, so script and drawing agree on the
 * frame's pixels.
 */
#include "platform/swf/StageFit.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {
constexpr double kTwips = 20;
}

StageFit::Mode StageFit::modeNamed(const QString& name) {
    auto is = [&name](const char* mode) {
        return name.compare(QLatin1String(mode), Qt::CaseInsensitive) == 0;
    };
    if (is("exactFit")) return Mode::ExactFit;
    if (is("noBorder")) return Mode::NoBorder;
    if (is("noScale")) return Mode::NoScale;
    return Mode::ShowAll;
}

void StageFit::setAlign(const QString& letters) {
    QString upper = letters.toUpper();
    left_ = upper.contains('L');
    right_ = upper.contains('R');
    top_ = upper.contains('T');
    bottom_ = upper.contains('B');
}

// Left wins over right and top over bottom when both are asked for.
double StageFit::offset(double free, bool nearEdge, bool farEdge) {
    if (nearEdge) return 0;
    return farEdge ? free : free / 2;
}

QSizeF StageFit::frameSize(const Rect& frame) {
    return QSizeF((double(frame.xMax) - frame.xMin) / kTwips,
                  (double(frame.yMax) - frame.yMin) / kTwips);
}

QTransform StageFit::transform(const Rect& frame, const QRectF& window) const {
    const double w = frameSize(frame).width(), h = frameSize(frame).height();
    double sx = 1, sy = 1;
    // An empty frame keeps scale 1, which avoids a division by zero.
    if (w > 0 && h > 0 && mode_ != Mode::NoScale) {
        double across = window.width() / w, down = window.height() / h;
        if (mode_ == Mode::ExactFit) {
            sx = across, sy = down;
        } else {
            sx = sy = mode_ == Mode::NoBorder ? std::max(across, down) : std::min(across, down);
        }
    }
    // A 550 x 400 frame in a 1100 x 1000 window with ShowAll gets scale min(2, 2.5) = 2, so dx is
    // 0 and, centred, dy is (1000 - 800) / 2 = 100. NoBorder can make the free space negative,
    // which crops instead.
    double dx = window.x() + offset(window.width() - w * sx, left_, right_);
    double dy = window.y() + offset(window.height() - h * sy, top_, bottom_);
    sx /= kTwips, sy /= kTwips;
    return QTransform(sx, 0, 0, sy, dx - frame.xMin * sx, dy - frame.yMin * sy);
}

QSizeF StageFit::stageSize(const Rect& frame, const QSizeF& window) const {
    if (mode_ == Mode::NoScale && !window.isEmpty()) return window;
    return frameSize(frame);
}

}  // namespace swf
