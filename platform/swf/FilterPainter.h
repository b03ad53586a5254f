#pragma once

#include <QImage>
#include <cstdint>

#include "platform/swf/FilterRecords.h"

namespace swf {

// Applies a placement's filters, in their order, to the picture its object
// was drawn into (premultiplied, device pixels). Sizes in the file are stage
// pixels; `scale` turns them into device pixels, so filters grow with the
// stage's zoom but not with the object's own scale, as players draw them.
class FilterPainter {
  public:
    explicit FilterPainter(double scale) : scale_(scale) {}

    // How far the filters may draw past the object, in device pixels.
    int reach(const std::vector<FilterDef>& filters) const;
    // `budget` is the work, in pixels times blur passes, the frame has left;
    // a filter that would pass it is left out.
    void apply(QImage& layer, const std::vector<FilterDef>& filters, int64_t& budget) const;

  private:
    double size(double stagePixels) const;
    int passes(const FilterDef& f) const;
    QPointF offset(const FilterDef& f) const;
    void blurAll(QImage& layer, const FilterDef& f) const;
    void shadow(QImage& layer, const FilterDef& f) const;
    void bevel(QImage& layer, const FilterDef& f) const;

    double scale_;
};

}  // namespace swf
