#include "platform/ui/XdgOpen.h"

#include <QProcess>

namespace {
int& PendingCount() {
    static int pending = 0;
    return pending;
}
}  // namespace

void XdgOpen::Open(const QString& target, std::function<void()> onFailure) {
    // No parent: a browser the opener keeps in its foreground must outlive
    // the program, which it would not if the program's end killed the opener.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({target});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto failed = std::make_shared<std::function<void()>>(std::move(onFailure));
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         opener->deleteLater();
                         (*failed)();
                     });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0) (*failed)();
                     });
    // Counted until the opener is gone, not merely finished.
    ++PendingCount();
    QObject::connect(opener, &QObject::destroyed, [] { --PendingCount(); });
    opener->start();
}

int XdgOpen::Pending() {
    return PendingCount();
}
