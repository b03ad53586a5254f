#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Frames of a movie file as our player draws them.
class MovieFrames {
  public:
    // Frame `frame` (from 1), reached by playing from the first, drawn at
    // `size` with the player's scaling. Throws if the file cannot be read.
    static QImage Render(const QString& path, int frame, QSize size);
    static int FrameCount(const QString& path);
};
