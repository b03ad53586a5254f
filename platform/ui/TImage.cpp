/*
 * Holds one picture and paints it at its own size or scaled to the control, keeping the scaled
 * copy between repaints. A new picture empties that copy, and painting makes it again whenever its
 * size differs from the control's, so resizing needs no handler. LoadFromFile reaches SetPicture
 * only after a successful read; a failed load leaves the old picture showing.
 */
#include "platform/ui/TImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Exception.h"
#include "platform/ui/Guard.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    stretched_ = QImage();
    update();
}

void TImage::LoadFromFile(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    // A name without a dot gives an empty extension and is refused here, before the file is looked
    // for.
    if (!QImageReader::supportedImageFormats().contains(extension.toLatin1()))
        throw Exception(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("Cannot open file \"%1\". No such file").arg(path));
    // The extension chooses the loader, as it does for the user.
    QImageReader reader(path, extension.toLatin1());
    reader.setDecideFormatFromContent(false);
    QImage picture = reader.read();
    if (picture.isNull())
        throw Exception(QStringLiteral("\"%1\" is not a valid %2 picture: %3")
                            .arg(path, extension.toUpper(), reader.errorString()));
    SetPicture(picture);
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    if (stretch_) {
        if (stretched_.size() != size())
            stretched_ = picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(QPoint(0, 0), stretched_);
    } else {
        painter.drawImage(QPoint(0, 0), picture_);
    }
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the control and let go outside it is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Guard::Run(OnClick);
}
