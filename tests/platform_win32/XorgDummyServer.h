#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An Xorg server with the dummy video driver, started for one test run on
// a display number the server picks itself among the free ones, with its
// log in a temporary folder. Stopped by Stop() or on destruction.
class XorgDummyServer {
  public:
    ~XorgDummyServer();

    // Why no server can be started on this machine (no binary, no dummy
    // driver, not root), or an empty string when one can.
    static QString Unavailable();
    // Starts the server with the given configuration file (an absolute
    // path); on failure returns false and says why in Error().
    bool Start(const QString& configPath);
    void Stop();

    // The display name to put in $DISPLAY, such as ":1".
    QString DisplayName() const { return displayName_; }
    QString Error() const { return error_; }

  private:
    QString LogErrors() const;

    QTemporaryDir folder_;
    QProcess process_;
    QString displayName_;
    QString error_;
};
