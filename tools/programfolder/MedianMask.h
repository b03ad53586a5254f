#pragma once

#include <QPointF>
#include <vector>

#include "tools/programfolder/Outline.h"

namespace programfolder {

// The area a pen has covered moving along a stroke's median: the stroke drawn
// so far is the stroke's outline seen through this area.
class MedianMask {
  public:
    explicit MedianMask(std::vector<QPointF> median);

    double Length() const { return length_; }
    // The median from its start up to `distance` along it, thickened to
    // `radius` on each side, with a square head and mitred bends. One simple
    // outline without overlaps, so every fill rule draws it the same.
    Outline Covering(double distance, double radius) const;

  private:
    std::vector<QPointF> Prefix(double distance) const;

    std::vector<QPointF> median_;
    double length_ = 0;
};

}  // namespace programfolder
