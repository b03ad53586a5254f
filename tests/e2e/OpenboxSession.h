#pragma once

#include <QProcess>
#include <QString>

// Openbox managing the windows of a test's X server while the object lives,
// so the program meets a window manager as on a desktop.
class OpenboxSession {
  public:
    explicit OpenboxSession(const QString& display);
    ~OpenboxSession();

    bool Started() const { return error_.isEmpty(); }
    QString Error() const { return error_; }

  private:
    QProcess manager_;
    QString error_;
};
