/*
 * Draws the same icon in two ways, as SVG text and as a raster picture. Both work in a 1024-unit
 * box and share the colours, the corner radius and CharacterFrame's transform, so a change to
 * those reaches both outputs.
 */
#include "tools/icon/IconPainter.h"

#include <QPainter>
#include <QPainterPath>

#include "tools/programfolder/SvgPathParser.h"

namespace {
constexpr double kBox = 1024;
constexpr double kCorner = 180;
const QColor kBackground(0xC6, 0x28, 0x28);
const QColor kInk(0xFF, 0xFF, 0xFF);

// The data's frame into the icon's: y flipped, the character shrunk to
// leave a margin inside the square.
QTransform CharacterFrame() {
    // x becomes 0.8x + 102.4 and y becomes 822.4 - 0.8y. So y = 900 lands at 102.4 and y = -124 at
    // 921.6, a tenth of the box from either edge.
    return QTransform(0.8, 0, 0, -0.8, kBox * 0.1, 900 * 0.8 + kBox * 0.1);
}
}  // namespace

IconPainter::IconPainter(std::vector<QByteArray> strokePaths)
    : strokePaths_(std::move(strokePaths)) {}

QByteArray IconPainter::Svg() const {
    const QTransform t = CharacterFrame();
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"1024\" "
        "viewBox=\"0 0 1024 1024\">\n";
    svg += QStringLiteral("<rect width=\"1024\" height=\"1024\" rx=\"%1\" fill=\"%2\"/>\n")
               .arg(kCorner)
               .arg(kBackground.name())
               .toUtf8();
    // SVG's matrix takes its six numbers in the same order as QTransform's m11, m12, m21, m22, dx,
    // dy.
    svg += QStringLiteral("<g fill=\"%1\" transform=\"matrix(%2 %3 %4 %5 %6 %7)\">\n")
               .arg(kInk.name())
               .arg(t.m11())
               .arg(t.m12())
               .arg(t.m21())
               .arg(t.m22())
               .arg(t.dx())
               .arg(t.dy())
               .toUtf8();
    for (const QByteArray& path : strokePaths_) svg += "<path d=\"" + path + "\"/>\n";
    svg += "</g>\n</svg>\n";
    return svg;
}

QImage IconPainter::Picture(int size) const {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; clearing them also keeps the area outside the
    // rounded corners transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kBox, size / kBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBackground);
    painter.drawRoundedRect(QRectF(0, 0, kBox, kBox), kCorner, kCorner);
    // `true` combines this with the scale above; replacing it would draw the strokes at full 1024
    // size.
    painter.setTransform(CharacterFrame(), true);
    painter.setBrush(kInk);
    for (const QByteArray& path : strokePaths_)
        painter.drawPath(programfolder::ToPainterPath(programfolder::SvgPathParser::Parse(path)));
    return picture;
}
