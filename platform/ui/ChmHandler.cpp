#include "platform/ui/ChmHandler.h"

#include <QProcess>
#include <QStringList>

namespace {
// The shared MIME database's name for CHM, and the older alias some
// programs still register under.
const QStringList kChmTypes{QStringLiteral("application/vnd.ms-htmlhelp"),
                            QStringLiteral("application/x-chm")};

QString DefaultApplication(const QString& type) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}
}  // namespace

bool ChmHandler::Registered() {
    for (const QString& type : kChmTypes)
        if (!DefaultApplication(type).isEmpty()) return true;
    return false;
}
