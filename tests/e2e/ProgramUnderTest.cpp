#include "tests/e2e/ProgramUnderTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

ProgramUnderTest::ProgramUnderTest(const QString& programFolder, const QString& display,
                                   const QString& tmpDir)
    : folder_(programFolder), display_(display), tmpDir_(tmpDir) {}

ProgramUnderTest::~ProgramUnderTest() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool ProgramUnderTest::Start() {
    // The program looks for its data beside its own file, so it runs from a copy.
    const QString program = folder_ + "shizi";
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(SHIZI_PROGRAM), program)) return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert("TMPDIR", tmpDir_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, {});
    return process_.waitForStarted(10000);
}

QString ProgramUnderTest::Xdotool(const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    tool.setProcessEnvironment(environment);
    tool.start("xdotool", arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString ProgramUnderTest::WaitForWindow(const QString& title, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QString found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
        if (!found.isEmpty()) {
            QThread::msleep(300);  // let the first paint and the show steps settle
            return found.split('\n').last();
        }
        QThread::msleep(100);
    }
    return {};
}

bool ProgramUnderTest::WaitUntilGone(const QString& title, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}).isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

QRect ProgramUnderTest::Geometry(const QString& window) {
    const QStringList lines = Xdotool({"getwindowgeometry", "--shell", window}).split('\n');
    QMap<QString, int> values;
    for (const QString& line : lines)
        values[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

void ProgramUnderTest::MoveTo(const QString& window, QPoint at) {
    // No --sync: it waits for a motion event, and there is none when the
    // pointer already stands there.
    Xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y())});
    QThread::msleep(100);
}

void ProgramUnderTest::Click(const QString& window, QPoint at) {
    MoveTo(window, at);
    Xdotool({"click", "1"});
    QThread::msleep(300);
}

void ProgramUnderTest::DoubleClick(const QString& window, QPoint at) {
    MoveTo(window, at);
    Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    QThread::msleep(300);
}

void ProgramUnderTest::Key(const QString& keys) {
    Xdotool({"key", keys});
    QThread::msleep(200);
}

void ProgramUnderTest::Activate(const QString& window) {
    Xdotool({"windowactivate", window});
}

void ProgramUnderTest::Type(const QString& text) {
    Xdotool({"type", "--delay", "50", text});
    QThread::msleep(200);
}

QImage ProgramUnderTest::Screenshot() {
    QTemporaryDir dir;
    const QString file = dir.filePath("screen.png");
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    import.setProcessEnvironment(environment);
    import.start("import", {"-window", "root", file});
    import.waitForFinished(20000);
    return QImage(file);
}

bool ProgramUnderTest::WaitForExit(int timeoutMs) {
    return process_.waitForFinished(timeoutMs);
}

QString ProgramUnderTest::Output() {
    return QString::fromUtf8(process_.readAll());
}
