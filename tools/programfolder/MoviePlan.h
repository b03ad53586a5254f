#pragma once

#include <QColor>
#include <QSize>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

#include "platform/swf/SoundRecords.h"
#include "tools/programfolder/Outline.h"

namespace programfolder {

// A movie described independently of the file format: shapes in stage pixels
// (y down) and, per frame, the changes to the display list.
struct PlannedShape {
    Outline outline;
    QColor fill;           // invalid: not filled
    double lineWidth = 0;  // pixels; 0: no line
    QColor lineColour;
};

// Colour change applied where a shape is placed: each channel becomes
// channel * multiply + add (add in 0..255 units).
struct Tint {
    double multiply[4] = {1, 1, 1, 1};  // r, g, b, a
    int add[4] = {0, 0, 0, 0};
    bool operator==(const Tint&) const = default;
};

struct DisplayChange {
    enum class Kind { Place, Replace, Move, Remove };
    Kind kind = Kind::Place;
    int depth = 1;
    int shape = 0;      // 1-based index into MoviePlan::shapes; Place and Replace
    int clipDepth = 0;  // a mask over the depths above it up to this one; Place, Replace
    std::optional<QTransform> matrix;
    std::optional<Tint> tint;
};

struct PlannedFrame {
    std::vector<DisplayChange> changes;
    bool startsSound = false;  // the movie's sound starts playing here
};

struct MoviePlan {
    QSize stage;
    double frameRate = 12;
    QColor background = Qt::white;
    std::vector<PlannedShape> shapes;
    std::vector<PlannedFrame> frames;
    // One event sound, coded as the file keeps it; none when null.
    std::shared_ptr<const swf::DefineSound> sound;

    // Adds a shape and gives its 1-based number.
    int AddShape(PlannedShape shape) {
        shapes.push_back(std::move(shape));
        return static_cast<int>(shapes.size());
    }
    PlannedFrame& NewFrame() { return frames.emplace_back(); }
    double Seconds() const { return frames.size() / frameRate; }
};

}  // namespace programfolder
