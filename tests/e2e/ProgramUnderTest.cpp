#include "tests/e2e/ProgramUnderTest.h"

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/WaitFor.h"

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
    return StartWith({});
}

bool ProgramUnderTest::StartWith(const QStringList& arguments, const QMap<QString, QString>& set,
                                 const QStringList& unset) {
    // The program looks for its data beside its own file, so it runs from a copy.
    const QString program = folder_ + "shizi";
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(SHIZI_PROGRAM), program)) return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert("TMPDIR", tmpDir_);
    // Per-user files of a run stay in the test's own folder, private as a
    // runtime folder must be.
    const QString runtime = tmpDir_ + "runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    for (const QString& name : unset) environment.remove(name);
    for (auto it = set.begin(); it != set.end(); ++it) environment.insert(it.key(), it.value());
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, arguments);
    return process_.waitForStarted(10000);
}

void ProgramUnderTest::SendSignal(int signal) {
    if (process_.processId() > 0) kill(static_cast<pid_t>(process_.processId()), signal);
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

QString ProgramUnderTest::VisibleWindow(const QString& title) {
    const QString found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
    return found.isEmpty() ? found : found.split('\n').last();
}

QString ProgramUnderTest::WaitForWindow(const QString& title, int timeoutMs) {
    // The program gives a window the input focus only once it is mapped, after
    // its show steps have run: from then on it takes clicks and keys.
    QString window;
    const bool ready = WaitFor(
        [&] {
            window = VisibleWindow(title);
            return !window.isEmpty() && Xdotool({"getwindowfocus", "-f"}) == window;
        },
        timeoutMs);
    if (ready) return window;
    // What a failing run elsewhere needs: a window never shown, shown without
    // the focus, or a program that ended early and said why.
    qWarning(
        "no window titled %s holds the focus: shown as [%s], focus on [%s], program %s; "
        "it printed: %s",
        qPrintable(title), qPrintable(VisibleWindow(title)),
        qPrintable(Xdotool({"getwindowfocus", "-f"})), Running() ? "running" : "ended",
        qPrintable(Output()));
    return QString();
}

bool ProgramUnderTest::WaitUntilGone(const QString& title, int timeoutMs) {
    return WaitFor([&] { return VisibleWindow(title).isEmpty(); }, timeoutMs);
}

QRect ProgramUnderTest::Geometry(const QString& window) {
    const QStringList lines = Xdotool({"getwindowgeometry", "--shell", window}).split('\n');
    QMap<QString, int> values;
    for (const QString& line : lines)
        values[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

QPoint ProgramUnderTest::Pointer() {
    QMap<QString, int> values;
    for (const QString& line : Xdotool({"getmouselocation", "--shell"}).split('\n'))
        values[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return {values["X"], values["Y"]};
}

bool ProgramUnderTest::MoveTo(const QString& window, QPoint at) {
    // The move is given again until the pointer stands on the point: a window
    // that is placed once more after it took the focus (a slow machine sees
    // that) leaves the first move on its old place. No --sync: it waits for a
    // motion event, and there is none when the pointer already stands there.
    constexpr int kTries = 10, kTryMs = 2000;
    for (int i = 0; i < kTries; ++i) {
        Xdotool(
            {"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y())});
        if (WaitFor([&] { return Pointer() == Geometry(window).topLeft() + at; }, kTryMs))
            return true;
    }
    // What a failing run on another machine needs to tell a moved window from
    // a point off the screen.
    const QPoint pointer = Pointer();
    const QRect geometry = Geometry(window);
    qWarning("the pointer stands at %d,%d; the point is %d,%d in window %s at %d,%d %dx%d",
             pointer.x(), pointer.y(), at.x(), at.y(), qPrintable(window), geometry.x(),
             geometry.y(), geometry.width(), geometry.height());
    return false;
}

// Each xdotool run ends by closing its display, which waits until the server
// has taken its requests: the program then receives the input in the order
// given, and a test waits for what the input leads to, not for the input.
void ProgramUnderTest::Click(const QString& window, QPoint at) {
    if (!MoveTo(window, at)) qWarning("the pointer did not reach the click's point");
    Xdotool({"click", "1"});
}

void ProgramUnderTest::DoubleClick(const QString& window, QPoint at) {
    if (!MoveTo(window, at)) qWarning("the pointer did not reach the double-click's point");
    Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
}

void ProgramUnderTest::Key(const QString& keys) {
    Xdotool({"key", keys});
}

void ProgramUnderTest::Activate(const QString& window) {
    Xdotool({"windowactivate", window});
}

void ProgramUnderTest::Type(const QString& text) {
    Xdotool({"type", "--delay", "50", text});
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
