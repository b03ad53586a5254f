/*
 * Hands requests to open something or to beep to the desktop, unless a handler was set to take
 * them instead. A target with "://" is opened as an address; anything else is made an absolute
 * path, and a .chm file goes to HelpFileOpener.
 */
#include "platform/ui/Desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/ui/HelpFileOpener.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/XdgOpen.h"

namespace {
std::function<void(const QString&)>& ShellHandler() {
    // Created at first use, so it is ready whenever a setter runs. Empty means the real desktop is
    // used.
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
    if (target.contains(u"://")) {
        // Nothing the user can see would happen otherwise: the address is
        // given to them to open by hand.
        XdgOpen::Open(target, [target] {
            MessageBoxes::ShowMessage(
                QStringLiteral("无法启动浏览器。请在浏览器中打开这个网址：\n") + target);
        });
        return;
    }
    const QString file = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    if (file.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive))
        return HelpFileOpener::Open(file);
    // The path is captured by value, so the callback does not depend on this call's variables.
    XdgOpen::Open(file, [file] {
        MessageBoxes::ShowMessage(QStringLiteral("没有可以打开这个文件的程序：\n") + file);
    });
}

void Desktop::MessageBeep(unsigned type) {
    if (BeepHandler()) return BeepHandler()(type);
    QApplication::beep();
}

// Event handlers can run inside this call, so callers must expect state to change across it.
void Desktop::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Desktop::SetShellHandler(std::function<void(const QString&)> handler) {
    ShellHandler() = std::move(handler);
}

void Desktop::SetBeepHandler(std::function<void(unsigned)> handler) {
    BeepHandler() = std::move(handler);
}
