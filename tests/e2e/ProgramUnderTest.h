#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

// The real program, copied into a program folder and started on an X
// display, driven by real clicks and keys through xdotool.
class ProgramUnderTest {
  public:
    ProgramUnderTest(const QString& programFolder, const QString& display, const QString& tmpDir);
    ~ProgramUnderTest();

    bool Start();
    // The X window id of the visible window with that title, waiting for it.
    QString WaitForWindow(const QString& title, int timeoutMs = 20000);
    bool WaitUntilGone(const QString& title, int timeoutMs = 20000);
    QRect Geometry(const QString& window);
    // A left click at a point inside the window.
    void Click(const QString& window, QPoint at);
    void DoubleClick(const QString& window, QPoint at);
    void Key(const QString& keys);
    // Asks the window manager to bring the window to the front and focus it.
    void Activate(const QString& window);
    void Type(const QString& text);
    QImage Screenshot();
    bool WaitForExit(int timeoutMs = 20000);
    int ExitCode() const { return process_.exitCode(); }
    QString Output();

  private:
    QString Xdotool(const QStringList& arguments);
    void MoveTo(const QString& window, QPoint at);
    QString folder_;
    QString display_;
    QString tmpDir_;
    QProcess process_;
};
