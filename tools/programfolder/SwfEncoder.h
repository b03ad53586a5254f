#pragma once

#include <QByteArray>

#include "platform/swf/TagRecords.h"
#include "tools/programfolder/MoviePlan.h"

namespace programfolder {

// Turns a movie plan into a compressed SWF file through our SWF writer.
class SwfEncoder {
  public:
    static QByteArray Encode(const MoviePlan& plan);

    // One shape as DefineShape3: one solid fill and/or one line style, every
    // contour filled on its inner side as the outline's largest contour
    // turns, so holes stay open under every fill rule.
    static swf::DefineShape Shape(const PlannedShape& shape, uint16_t id);
    static swf::TagValue Change(const DisplayChange& change);
    static swf::Matrix Matrix(const QTransform& transform);
    static swf::ColorTransform ColourTransform(const Tint& tint);
};

}  // namespace programfolder
