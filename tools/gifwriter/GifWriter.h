#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes pictures as GIF files, which Qt reads but never writes: the banner
// of the sample program folder and the pictures of the test fixtures.
class GifWriter {
  public:
    // A single-image GIF with a palette of up to 256 colours chosen from the
    // picture; throws std::runtime_error if giflib refuses.
    static QByteArray Encode(const QImage& picture);
    // Encode()'s bytes in a file; throws std::runtime_error on failure.
    static void Write(const QString& path, const QImage& picture);
};
