/*
 * Loads a movie file and plays it without a window, to give tests a picture of one frame or the
 * frame count.
 */
#include "tests/tools/MovieFrames.h"

#include <QPainter>

#include "platform/swf/Movie.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"

QImage MovieFrames::Render(const QString& path, int frame, QSize size) {
    const auto movie = swf::Movie::load(path.toStdString());
    swf::MoviePlayer player(movie);
    // Frame 1 needs no tick, and frame 72 takes 71 of them.
    for (int i = 1; i < frame; ++i) player.tick();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    swf::MovieRenderer renderer(movie);
    renderer.render(painter, player, QRectF(QPointF(0, 0), size));
    return image;
}

int MovieFrames::FrameCount(const QString& path) {
    return swf::Movie::load(path.toStdString())->header().frameCount;
}
