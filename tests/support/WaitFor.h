#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

// Asks `condition` again and again, letting pending events run in between,
// until it holds or `timeoutMs` have passed; says whether it held. For what
// a test cannot hook into: another process, an X server, a file.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    constexpr int kPollMs = 50;
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        QThread::msleep(kPollMs);
    }
    return true;
}
