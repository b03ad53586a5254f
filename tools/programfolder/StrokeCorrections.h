#pragma once

#include <QByteArray>
#include <QPointF>
#include <vector>

#include "tools/programfolder/StrokeLibrary.h"

namespace programfolder {

// Fixes to the stroke data where it departs from the standard stroke order
// or where a median does not follow its stroke to the end.
struct StrokeCorrection {
    char32_t character = 0;
    int strokeCount = 0;     // of the record the fix was worked out on
    std::vector<int> order;  // the record's strokes (from 0) in writing order; empty: unchanged
    int medianStroke = -1;   // the record's stroke whose median is replaced, -1 for none
    std::vector<QPointF> median;
};

class StrokeCorrections {
  public:
    static const std::vector<StrokeCorrection>& Table();
    static const StrokeCorrection* Find(char32_t character);
    // Applies the character's fix, if it has one, and notes it in
    // `strokes.correction`. Throws StrokeDataError when the record no longer
    // has the strokes the fix was made for.
    static void Apply(char32_t character, CharacterStrokes& strokes);

  private:
    static QByteArray Describe(const StrokeCorrection& fix);
};

}  // namespace programfolder
