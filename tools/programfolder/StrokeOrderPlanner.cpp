/*
 * Plans a character's movie frame by frame: a still picture, each stroke drawn in turn, then a
 * hold on the finished character. AddStill adds the shapes in a fixed order, and AddStroke works
 * out their numbers from that order instead of looking them up, so the two must change together.
 * Strokes are placed in stage coordinates through DataToStage, while masks are computed in data
 * units and transformed afterwards. FrameCount predicts the length without planning and has to
 * follow the same arithmetic as Plan.
 */
#include "tools/programfolder/StrokeOrderPlanner.h"

#include <algorithm>
#include <cmath>

#include "tools/programfolder/MedianMask.h"

namespace programfolder {

using Kind = DisplayChange::Kind;

namespace {

constexpr double kBoxSize = 400;  // pixels for the data's 1024 units
constexpr double kBoxLeft = (StrokeOrderPlanner::kStageWidth - kBoxSize) / 2;
constexpr double kBoxTop = 100;
constexpr double kPinyinSize = 64;
constexpr double kPinyinBaseline = 82;
constexpr double kPinyinMaxWidth = StrokeOrderPlanner::kStageWidth - 40;
constexpr double kMaskRadius = 70;  // data units: wider than the thickest stroke's half
constexpr int kLeadInFrames = 6;
constexpr int kFramesBetweenStrokes = 2;
constexpr int kHoldFrames = 24;
constexpr int kPauseSeconds = 2;
// Finished strokes take depths from 10 up, one each, above the still picture's 1 to 3 and below
// the mask at 500.
constexpr int kFirstDoneDepth = 10;
constexpr int kMaskDepth = 500;

const QColor kBackground(0xFF, 0xFD, 0xF6);
const QColor kGridColour(0xF0, 0xC0, 0xC0);
const QColor kFaintColour(0xE2, 0xE2, 0xE2);
const QColor kDoneColour(0x2B, 0x2B, 0x2B);
const QColor kPenColour(0xD9, 0x41, 0x2A);
const QColor kPinyinColour(0x1F, 0x5F, 0xA6);

PlannedShape Filled(Outline outline, QColor colour) {
    PlannedShape shape;
    shape.outline = std::move(outline);
    shape.fill = colour;
    return shape;
}

void AddLine(Outline& outline, QPointF from, QPointF to) {
    outline.push_back({PathSegment::Kind::Move, from, {}, {}});
    outline.push_back({PathSegment::Kind::Line, to, {}, {}});
}

}  // namespace

int StrokeMovie::SecondsPerShowing() const {
    return StrokeOrderPlanner::SecondsPerShowing(static_cast<int>(plan.frames.size()));
}

// Plays the reading in the first frame and again when the last stroke is done. A null sound or an
// empty plan leaves the frames unmarked. Call it after Plan, which fills the frames.
void StrokeMovie::Speak(std::shared_ptr<const swf::DefineSound> reading) {
    plan.sound = std::move(reading);
    if (!plan.sound || plan.frames.empty()) return;
    plan.frames.front().startsSound = true;
    // Done frames are numbered from 1, hence the subtraction to index the vector.
    if (!strokeDoneFrames.empty()) plan.frames[strokeDoneFrames.back() - 1].startsSound = true;
}

// Must agree with Plan. One stroke with a median 500 long takes 5 frames, so the movie has 6 + 5 +
// 2 + 24 = 37.
int StrokeOrderPlanner::FrameCount(const CharacterStrokes& strokes) {
    int frames = kLeadInFrames + kHoldFrames;
    for (const auto& median : strokes.medians)
        frames += FramesForStroke(MedianMask(median).Length()) + kFramesBetweenStrokes;
    return frames;
}

int StrokeOrderPlanner::SecondsPerShowing(int frames) {
    return static_cast<int>(std::ceil(frames / kFrameRate)) + kPauseSeconds;
}

// Flips y, since the data points up and the stage down. The scale is 400 / 1024 = 0.390625: y =
// 900 lands on the box's top at 100, and y = -124 on its bottom at 500.
QTransform StrokeOrderPlanner::DataToStage() {
    const double scale = kBoxSize / 1024;
    return QTransform(scale, 0, 0, -scale, kBoxLeft, kBoxTop + 900 * scale);
}

// One frame per 110 units, rounded up and kept within 3 to 10: a length of 200 gives 3 instead of
// 2, 500 gives 5, and 2000 gives 10.
int StrokeOrderPlanner::FramesForStroke(double medianLength) {
    return std::clamp(static_cast<int>(std::ceil(medianLength / 110)), 3, 10);
}

StrokeMovie StrokeOrderPlanner::Plan(const CharacterStrokes& strokes,
                                     const QString& reading) const {
    StrokeMovie movie;
    movie.plan.stage = {kStageWidth, kStageHeight};
    movie.plan.frameRate = kFrameRate;
    movie.plan.background = kBackground;
    AddStill(movie.plan, strokes, reading);
    // Starts at 1 because AddStill has already made the first lead-in frame.
    for (int i = 1; i < kLeadInFrames; ++i) movie.plan.NewFrame();
    for (size_t i = 0; i < strokes.outlines.size(); ++i) {
        movie.strokeDoneFrames.push_back(AddStroke(movie.plan, strokes, i));
        for (int gap = 0; gap < kFramesBetweenStrokes; ++gap) movie.plan.NewFrame();
    }
    for (int i = 0; i < kHoldFrames; ++i) movie.plan.NewFrame();
    return movie;
}

// Frame 1: the grid, the pinyin and the faint character; then the dark and
// the pen-coloured shape of every stroke, ready for later frames.
void StrokeOrderPlanner::AddStill(MoviePlan& plan, const CharacterStrokes& strokes,
                                  const QString& reading) const {
    double width = 0;
    const Outline pinyin = pinyinFont_.Line(reading, kPinyinSize, &width);
    const QTransform toStage = DataToStage();
    Outline faint;
    for (const Outline& stroke : strokes.outlines) {
        const Outline placed = Transformed(stroke, toStage);
        faint.insert(faint.end(), placed.begin(), placed.end());
    }
    PlannedFrame& first = plan.NewFrame();
    first.changes.push_back({Kind::Place, 1, plan.AddShape(Grid()), 0, {}, {}});
    // A character with many readings gets them all on one line, smaller.
    const double scale = width > kPinyinMaxWidth ? kPinyinMaxWidth / width : 1.0;
    // Scaling comes first, so the shift uses the scaled width to centre the line. The baseline
    // stays at y = 82 at either size.
    const QTransform centred =
        QTransform::fromScale(scale, scale) *
        QTransform::fromTranslate(kStageWidth / 2.0 - width * scale / 2, kPinyinBaseline);
    first.changes.push_back({Kind::Place,
                             2,
                             plan.AddShape(Filled(Transformed(pinyin, centred), kPinyinColour)),
                             0,
                             {},
                             {}});
    first.changes.push_back(
        {Kind::Place, 3, plan.AddShape(Filled(faint, kFaintColour)), 0, {}, {}});
    // Only defined here, not placed. The dark shape must precede the pen-coloured one for each
    // stroke, as AddStroke counts on these pairs.
    for (const Outline& stroke : strokes.outlines) {
        plan.AddShape(Filled(Transformed(stroke, toStage), kDoneColour));
        plan.AddShape(Filled(Transformed(stroke, toStage), kPenColour));
    }
}

// The pen-coloured stroke seen through a growing mask, one mask per frame,
// then the dark stroke in its place. Gives the frame where it is done.
int StrokeOrderPlanner::AddStroke(MoviePlan& plan, const CharacterStrokes& strokes,
                                  size_t index) const {
    // Shapes 1 to 3 are the grid, pinyin and faint character, then come two per stroke: index 2
    // has its dark shape at 8 and its pen-coloured one at 9.
    const int doneShape = 4 + 2 * static_cast<int>(index);
    const MedianMask mask(strokes.medians[index]);
    const int frames = FramesForStroke(mask.Length());
    const QTransform toStage = DataToStage();
    // Stops one short of `frames`, as the last frame shows the dark stroke. With 3 frames, the
    // masks cover one third and two thirds of the median.
    for (int step = 1; step < frames; ++step) {
        const Outline covered = mask.Covering(mask.Length() * step / frames, kMaskRadius);
        const int maskShape = plan.AddShape(Filled(Transformed(covered, toStage), kPenColour));
        PlannedFrame& frame = plan.NewFrame();
        if (step == 1) {
            // The mask at depth 500 clips up to depth 501, where the pen-coloured stroke sits, so
            // the finished strokes below stay uncut.
            frame.changes.push_back({Kind::Place, kMaskDepth, maskShape, kMaskDepth + 1, {}, {}});
            frame.changes.push_back({Kind::Place, kMaskDepth + 1, doneShape + 1, 0, {}, {}});
        } else {
            // Swaps just the mask's shape; the pen-coloured stroke stays placed from the first
            // step.
            frame.changes.push_back({Kind::Replace, kMaskDepth, maskShape, kMaskDepth + 1, {}, {}});
        }
    }
    PlannedFrame& done = plan.NewFrame();
    // Both depths are emptied so that the next stroke can place its own mask and pen there.
    done.changes.push_back({Kind::Remove, kMaskDepth + 1, 0, 0, {}, {}});
    done.changes.push_back({Kind::Remove, kMaskDepth, 0, 0, {}, {}});
    const int depth = kFirstDoneDepth + static_cast<int>(index);
    done.changes.push_back({Kind::Place, depth, doneShape, 0, {}, {}});
    // The size after adding the done frame is that frame's number counted from 1.
    return static_cast<int>(plan.frames.size());
}

// The square writing grid (田字格) under the character.
PlannedShape StrokeOrderPlanner::Grid() {
    // Already in stage coordinates, so the grid does not go through DataToStage.
    const double l = kBoxLeft, t = kBoxTop, r = kBoxLeft + kBoxSize, b = kBoxTop + kBoxSize;
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    PlannedShape grid;
    AddLine(grid.outline, {l, t}, {r, t});
    grid.outline.push_back({PathSegment::Kind::Line, {r, b}, {}, {}});
    grid.outline.push_back({PathSegment::Kind::Line, {l, b}, {}, {}});
    grid.outline.push_back({PathSegment::Kind::Line, {l, t}, {}, {}});
    // AddLine begins with a Move, which keeps the centre lines from joining on to the square's
    // outline.
    AddLine(grid.outline, {cx, t}, {cx, b});
    AddLine(grid.outline, {l, cy}, {r, cy});
    grid.lineWidth = 2;
    grid.lineColour = kGridColour;
    return grid;
}

}  // namespace programfolder
