#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// A timer with the window toolkit's rules: a different interval restarts the
// countdown, the same interval or enabling an enabled timer leaves it alone,
// and an interval of 0 never fires. Each firing runs OnTimer in the guard.
class TTimer : public QObject {
    Q_OBJECT
  public:
    explicit TTimer(QObject* owner = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    // Whether a countdown is running (enabled with a non-zero interval).
    bool Counting() const { return timer_.isActive(); }
    // Identifies the running countdown: a restart gives a new one.
    int CountdownId() const { return countdown_; }

    std::function<void()> OnTimer;

  private:
    void Restart();
    QTimer timer_;
    bool enabled_ = true;
    int interval_ = 1000;
    int countdown_ = 0;
};
