/*
 * Plans the intro movie: a still card at depth 1, then two title characters and a subtitle at
 * depths 2 to 4 that grow and fade in. Plan creates the frames first, adds each shape once, and
 * lets Animate append display changes that refer to the shape by its number. CentredText puts the
 * glyphs around the origin, which the scaling in Animate relies on.
 */
#include "tools/programfolder/IntroPlanner.h"

namespace programfolder {

using Kind = DisplayChange::Kind;

namespace {

const QColor kSky(0xEA, 0xF4, 0xFF);
const QColor kCard(0xFF, 0xFD, 0xF6);
const QColor kCardBorder(0xF0, 0xC0, 0xC0);
const QColor kTitleColours[] = {QColor(0xD9, 0x41, 0x2A), QColor(0x1F, 0x5F, 0xA6)};
const QColor kSubtitleColour(0x55, 0x55, 0x55);
const QString kTitle = QStringLiteral("识字");
const QString kSubtitle = QStringLiteral("小学生认字练习");

Outline Rectangle(const QRectF& r) {
    using S = PathSegment::Kind;
    return {{S::Move, r.topLeft(), {}, {}},
            {S::Line, r.topRight(), {}, {}},
            {S::Line, r.bottomRight(), {}, {}},
            {S::Line, r.bottomLeft(), {}, {}},
            {S::Close, {}, {}, {}}};
}

Tint Transparent(double alpha) {
    Tint tint;
    tint.multiply[3] = alpha;
    return tint;
}

}  // namespace

MoviePlan IntroPlanner::Plan() const {
    MoviePlan plan;
    plan.stage = {kStageWidth, kStageHeight};
    plan.background = kSky;
    for (int i = 0; i < kFrames; ++i) plan.NewFrame();
    PlannedShape card{Rectangle(QRectF(34, 30, 380, 276)), kCard, 3, kCardBorder};
    plan.frames[0].changes.push_back({Kind::Place, 1, plan.AddShape(card), 0, {}, {}});
    // The characters sit at x 154 and 294, evenly about the stage centre of 224. The first
    // animates in frames 1 to 13 and the second in 11 to 23, so the two overlap briefly.
    for (int i = 0; i < 2; ++i) {
        const int shape =
            plan.AddShape({CentredText(kTitle.mid(i, 1), 120), kTitleColours[i], 0, {}});
        Animate(plan, 2 + i, shape, QPointF(154 + 140 * i, 150), 1 + 10 * i, 12, 0.3);
    }
    const int subtitle = plan.AddShape({CentredText(kSubtitle, 30), kSubtitleColour, 0, {}});
    // Ends in frame 36; the frames after it carry no changes, which holds the finished picture.
    Animate(plan, 4, subtitle, QPointF(224, 262), 26, 10, 0.9);
    return plan;
}

Outline IntroPlanner::CentredText(const QString& text, double size) const {
    const Outline line = font_.Line(text, size);
    const QPointF centre = ToPainterPath(line).boundingRect().center();
    return Transformed(line, QTransform::fromTranslate(-centre.x(), -centre.y()));
}

// Placed tiny and transparent at `firstFrame`, it grows to full size and
// opacity over `frames` frames, then stays.
void IntroPlanner::Animate(MoviePlan& plan, int depth, int shape, QPointF centre, int firstFrame,
                           int frames, double startScale) {
    // Both ends are included, giving frames + 1 changes, so plan.frames must reach index
    // firstFrame - 1 + frames. With a start scale of 0.3 over 12 frames, step 6 has scale 0.65 and
    // opacity 0.5.
    for (int step = 0; step <= frames; ++step) {
        const double progress = static_cast<double>(step) / frames;
        const double scale = startScale + (1 - startScale) * progress;
        DisplayChange change{step == 0 ? Kind::Place : Kind::Move, depth, shape, 0, {}, {}};
        // Scales about the origin first and then moves the origin to `centre`, so the shape grows
        // in place.
        change.matrix = QTransform(scale, 0, 0, scale, centre.x(), centre.y());
        change.tint = Transparent(progress);
        plan.frames[firstFrame - 1 + step].changes.push_back(change);
    }
}

}  // namespace programfolder
