/*
 * Paints an image with a gradient running from y = 0 to its height, so each row has one colour.
 */
#include "platform/ui/GradientPicture.h"

#include <QLinearGradient>
#include <QPainter>

QImage GradientPicture::Vertical(QSize size, const QGradientStops& stops) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setStops(stops);
    painter.fillRect(picture.rect(), gradient);
    return picture;
}
