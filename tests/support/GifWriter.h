#pragma once

#include <QImage>
#include <QString>

// Writes a picture as a GIF file through giflib (Qt reads GIF, never writes it).
class GifWriter {
  public:
    static void Write(const QString& path, const QImage& picture);
};
