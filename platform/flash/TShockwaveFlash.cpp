#include "platform/flash/TShockwaveFlash.h"

#include <QFileInfo>
#include <QPainter>

#include "platform/ui/Guard.h"

TShockwaveFlash::TShockwaveFlash(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TShockwaveFlash::~TShockwaveFlash() = default;

void TShockwaveFlash::SetMovie(const QString& path) {
    movie_ = path;
    // "NULL" and unreadable files leave the player empty without a word.
    loaded_ = path != QLatin1String("NULL") && QFileInfo(path).isFile() && QFileInfo(path).isReadable();
    if (loaded_) ++loadCount_;
    playing_ = loaded_ && playingOnLoad_;
    update();
}

void TShockwaveFlash::Play() { playing_ = loaded_; }

void TShockwaveFlash::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    Guard::Run(OnEnter);
}

void TShockwaveFlash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
