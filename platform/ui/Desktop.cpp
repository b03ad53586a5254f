#include "platform/ui/Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
std::function<void(const QString&)>& ShellHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}
std::function<void(unsigned)>& BeepHandler() {
    static std::function<void(unsigned)> handler;
    return handler;
}
}  // namespace

void Desktop::ShellOpen(const QString& target) {
    if (ShellHandler()) return ShellHandler()(target);
    const bool isAddress = target.contains(u"://");
    QDesktopServices::openUrl(
        isAddress ? QUrl(target) : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

void Desktop::MessageBeep(unsigned type) {
    if (BeepHandler()) return BeepHandler()(type);
    QApplication::beep();
}

void Desktop::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Desktop::SetShellHandler(std::function<void(const QString&)> handler) {
    ShellHandler() = std::move(handler);
}

void Desktop::SetBeepHandler(std::function<void(unsigned)> handler) {
    BeepHandler() = std::move(handler);
}
