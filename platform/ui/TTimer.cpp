#include "platform/ui/TTimer.h"

#include "platform/ui/Guard.h"

TTimer::TTimer(QObject* owner) : QObject(owner) {
    connect(&timer_, &QTimer::timeout, this, [this] { Guard::Run(OnTimer); });
    Restart();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Restart();
}

void TTimer::Restart() {
    timer_.stop();
    // An interval of 0 never fires, unlike a Qt zero timer, which fires at
    // every turn of the event loop.
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_);
        ++countdown_;
    }
}
