#pragma once

#include <QString>
#include <vector>

#include "tools/programfolder/GlyphOutliner.h"
#include "tools/programfolder/MoviePlan.h"
#include "tools/programfolder/StrokeLibrary.h"

namespace programfolder {

// A character's stroke-order movie and where its strokes end.
struct StrokeMovie {
    MoviePlan plan;
    std::vector<int> strokeDoneFrames;  // 1-based frame at which each stroke is complete
    int SecondsPerShowing() const;
    // Says the reading as the movie starts, before the first stroke, and
    // again as the last stroke is done, while the whole character is held.
    void Speak(std::shared_ptr<const swf::DefineSound> reading);
};

// Plans the stroke-order movie of one character: a light stage with a square
// writing grid, the pinyin above, the whole character faint, then each stroke
// written in order (red while the pen moves, dark once done), the finished
// character held, and round again.
class StrokeOrderPlanner {
  public:
    static constexpr int kStageWidth = 800;  // the learning stage's aspect
    static constexpr int kStageHeight = 520;
    static constexpr double kFrameRate = 12;

    explicit StrokeOrderPlanner(const GlyphOutliner& pinyinFont) : pinyinFont_(pinyinFont) {}
    StrokeMovie Plan(const CharacterStrokes& strokes, const QString& reading) const;

    // From the stroke data's frame (1024 box, y up) to stage pixels.
    static QTransform DataToStage();
    // Animation frames of a stroke whose median is this long (data units).
    static int FramesForStroke(double medianLength);
    // The length of the movie Plan() makes, known without making it.
    static int FrameCount(const CharacterStrokes& strokes);
    // Seconds auto-browse waits per showing: the movie's length plus a pause.
    static int SecondsPerShowing(int frames);

  private:
    void AddStill(MoviePlan& plan, const CharacterStrokes& strokes, const QString& reading) const;
    int AddStroke(MoviePlan& plan, const CharacterStrokes& strokes, size_t index) const;
    static PlannedShape Grid();

    const GlyphOutliner& pinyinFont_;
};

}  // namespace programfolder
