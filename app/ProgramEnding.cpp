#include "app/ProgramEnding.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

#include "app/EndingSignals.h"
#include "app/PendingRestore.h"

namespace {

void EndNow() {
    QCoreApplication::exit(0);
}

// The mode comes back at once; then every running message loop ends, as the
// main window's close ends them. An exit asked before the main loop runs
// (while a show step waits) would be lost, so it is asked again on every
// turn of whatever loop runs until the main one has ended. Exit, not quit:
// a quit asks the windows first, and they may say no.
void EndOnSignal(int) {
    PendingRestore::Settle();
    static QTimer* again = nullptr;
    if (again) return;
    again = new QTimer(qApp);
    QObject::connect(again, &QTimer::timeout, qApp, EndNow);
    again->start(0);
    EndNow();
}

}  // namespace

void ProgramEnding::Install() {
    EndingSignals::Install(EndOnSignal);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { PendingRestore::Settle(); });
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest,
                     [](QSessionManager&) { PendingRestore::Settle(); });
}
