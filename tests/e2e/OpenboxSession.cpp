/*
 * Runs openbox as a child process on the given display and counts it as ready once a
 * WindowManagerProbe sees it there. A failed step leaves its reason in error_, from which
 * Started() is derived.
 */
#include "tests/e2e/OpenboxSession.h"

#include <QStandardPaths>

#include "tests/e2e/WindowManagerProbe.h"
#include "tests/support/WaitFor.h"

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
    // Connected() is asked first because ManagerRunning() uses the connection untested; without
    // one the wait ends at once.
    WaitFor([&] { return !probe.Connected() || probe.ManagerRunning(); }, 10000);
    if (!probe.Connected() || !probe.ManagerRunning()) error_ = "openbox did not take the display";
}

OpenboxSession::~OpenboxSession() {
    if (manager_.state() == QProcess::NotRunning) return;
    manager_.terminate();
    manager_.waitForFinished(5000);
}
