#pragma once

#include "tools/programfolder/GlyphOutliner.h"
#include "tools/programfolder/MoviePlan.h"

namespace programfolder {

// The start screen's intro: the title 识字 grows and fades in character by
// character on a light card, the subtitle follows, and the whole is held
// before it starts again.
class IntroPlanner {
  public:
    static constexpr int kStageWidth = 448;  // the start screen's movie panel
    static constexpr int kStageHeight = 336;
    static constexpr int kFrames = 72;

    explicit IntroPlanner(const GlyphOutliner& font) : font_(font) {}
    MoviePlan Plan() const;

  private:
    // A text outline moved so that its centre lies on the origin.
    Outline CentredText(const QString& text, double size) const;
    static void Animate(MoviePlan& plan, int depth, int shape, QPointF centre, int firstFrame,
                        int frames, double startScale);

    const GlyphOutliner& font_;
};

}  // namespace programfolder
