/*
 * Opens a help file in the desktop's CHM program or in the program's own window, after checking
 * that it exists.
 */
#include "platform/ui/HelpFileOpener.h"

#include <QFileInfo>

#include "platform/help/HelpWindow.h"
#include "platform/ui/ChmHandler.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/XdgOpen.h"

void HelpFileOpener::Open(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        MessageBoxes::ShowMessage(QStringLiteral("找不到帮助文件：\n") + path);
        return;
    }
    if (!ChmHandler::Registered()) return ShowOwnWindow(path);
    // The own window is the fallback, passed along for when the start fails.
    XdgOpen::Open(path, [path] { ShowOwnWindow(path); });
}

void HelpFileOpener::ShowOwnWindow(const QString& path) {
    if (!HelpWindow::Show(path))
        MessageBoxes::ShowMessage(QStringLiteral("帮助文件已损坏，无法打开：\n") + path);
}
