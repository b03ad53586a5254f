#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// The program's icon: one character's strokes, white on a rounded red
// square, as an SVG document and as pictures of any size.
class IconPainter {
  public:
    // `strokePaths` are the character's stroke outlines as SVG path texts in
    // the stroke data's frame (a 1024 box, y up, baseline area below 0).
    explicit IconPainter(std::vector<QByteArray> strokePaths);

    QByteArray Svg() const;
    QImage Picture(int size) const;

  private:
    std::vector<QByteArray> strokePaths_;
};
