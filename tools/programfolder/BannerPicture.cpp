/*
 * Paints the banner by filling the strip with a left-to-right gradient and then laying the
 * invitation over it as one filled path.
 */
#include "tools/programfolder/BannerPicture.h"

#include <QLinearGradient>
#include <QPainter>

namespace programfolder {

namespace {

const QString kInvitation = QStringLiteral("更多儿童读物和识字卡片，请点击这里 »");

}  // namespace

QImage BannerPicture::Draw() const {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kWidth, 0);
    gradient.setColorAt(0, QColor(0xFF, 0xB3, 0x47));
    gradient.setColorAt(1, QColor(0xFF, 0xE8, 0xA8));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    double width = 0;
    const QPainterPath text = ToPainterPath(font_.Line(kInvitation, 16, &width));
    // Line has set `width` by now, so the text can be centred: a width of 300 leaves 74 on either
    // side.
    painter.translate((kWidth - width) / 2, 18);
    painter.fillPath(text, QColor(0x8B, 0x1A, 0x1A));
    return image;
}

}  // namespace programfolder
