#pragma once

#include <QGradientStops>
#include <QImage>
#include <QSize>

// The windows' background pictures: vertical colour bands, made in code and
// stretched over their controls.
class GradientPicture {
  public:
    // A picture of `size` whose colour runs from top to bottom through `stops`.
    static QImage Vertical(QSize size, const QGradientStops& stops);
};
