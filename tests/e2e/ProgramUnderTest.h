#pragma once

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

// The real program, copied into a program folder and started on an X
// display, driven by real clicks and keys through xdotool.
class ProgramUnderTest {
  public:
    // Long enough for a sanitizer build on a busy two-core machine, where the
    // program starts many times slower than here; a passing run never waits it out.
    static constexpr int kDeadlineMs = 60000;

    ProgramUnderTest(const QString& programFolder, const QString& display, const QString& tmpDir);
    ~ProgramUnderTest();

    bool Start();
    // Starts with these arguments and the environment changed: the variables
    // in `unset` removed, then the ones in `set` given those values.
    bool StartWith(const QStringList& arguments, const QMap<QString, QString>& set = {},
                   const QStringList& unset = {});
    qint64 ProcessId() const { return process_.processId(); }
    void SendSignal(int signal);
    // The X window id of the visible window with that title, waiting until it
    // holds the input focus; empty when it does not within the time.
    QString WaitForWindow(const QString& title, int timeoutMs = kDeadlineMs);
    bool WaitUntilGone(const QString& title, int timeoutMs = kDeadlineMs);
    QRect Geometry(const QString& window);
    // A left click at a point inside the window.
    void Click(const QString& window, QPoint at);
    void DoubleClick(const QString& window, QPoint at);
    void Key(const QString& keys);
    // Asks the window manager to bring the window to the front and focus it.
    void Activate(const QString& window);
    void Type(const QString& text);
    QImage Screenshot();
    bool WaitForExit(int timeoutMs = kDeadlineMs);
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    QString Output();

  private:
    QString Xdotool(const QStringList& arguments);
    QString VisibleWindow(const QString& title);
    QPoint Pointer();
    // Moves the pointer and says whether it arrived.
    bool MoveTo(const QString& window, QPoint at);
    QString folder_;
    QString display_;
    QString tmpDir_;
    QProcess process_;
};
