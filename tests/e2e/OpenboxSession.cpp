#include "tests/e2e/OpenboxSession.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include "tests/e2e/WindowManagerProbe.h"

OpenboxSession::OpenboxSession(const QString& display) {
    if (QStandardPaths::findExecutable("openbox").isEmpty()) {
        error_ = "openbox is not installed";
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    manager_.setProcessEnvironment(environment);
    manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager_.start("openbox", {"--sm-disable"});
    if (!manager_.waitForStarted(10000)) {
        error_ = "openbox did not start";
        return;
    }
    // Ready once it has announced itself on the root window.
    WindowManagerProbe probe(display);
    const QDeadlineTimer deadline(10000);
    while (probe.Connected() && !probe.ManagerRunning() && !deadline.hasExpired())
        QThread::msleep(50);
    if (!probe.Connected() || !probe.ManagerRunning()) error_ = "openbox did not take the display";
}

OpenboxSession::~OpenboxSession() {
    if (manager_.state() == QProcess::NotRunning) return;
    manager_.terminate();
    manager_.waitForFinished(5000);
}
