/*
 * Holds the caller in a nested event loop until the primary screen has the wanted size or a timer
 * runs out. The size check and the timer end the loop in the same way, so the size is tested once
 * more to tell which it was.
 */
#include "app/ScreenChangeWait.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

bool PrimaryHasSize(QSize size) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary && primary->geometry().size() == size;
}

}  // namespace

bool ScreenChangeWait::ForSize(QSize size, int deadlineMs) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return false;
    if (PrimaryHasSize(size)) return true;
    QEventLoop loop;
    const auto check = [&] {
        if (PrimaryHasSize(size)) loop.quit();
    };
    // The primary screen may change its geometry, or be replaced by another.
    for (QScreen* screen : QGuiApplication::screens())
        QObject::connect(screen, &QScreen::geometryChanged, &loop, check);
    // A replacing screen may be new since the loop above, and may already have the right size.
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &loop, [&](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &loop, check);
        check();
    });
    QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return PrimaryHasSize(size);
}
