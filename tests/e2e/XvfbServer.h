#pragma once

#include <QProcess>
#include <QString>

// An Xvfb server of the test's own on a free display, 1024 × 768 so the
// program finds the screen it wants and switches nothing.
class XvfbServer {
  public:
    XvfbServer();
    ~XvfbServer();

    bool Started() const { return !display_.isEmpty(); }
    QString Display() const { return display_; }
    QString Error() const { return error_; }

  private:
    QProcess server_;
    QString display_;
    QString error_;
};
