// The Debian package as a family gets it: built, installed through apt,
// started from its menu command by users who are not root, each with their
// own program folder, then removed. Installing needs root: as anyone else the
// test is skipped.

#include <signal.h>
#include <unistd.h>

#include <QtTest>

#include "database/InstallationSettings.h"
#include "tests/e2e/XvfbServer.h"
#include "tests/support/TestDatabase.h"

namespace {
const QString kPackage = QStringLiteral("shizi");
const QString kSample = QStringLiteral("/usr/share/shizi/");
const QString kDesktopEntry = QStringLiteral("/usr/share/applications/org.example.shizi.desktop");

struct Run {
    int exitCode = -1;
    QString output;
};

// Runs a program to its end and returns its exit code with standard output and error merged, so a
// failing check can print both. The limit is ten minutes by default, since building and installing
// the package go through here.
Run Command(const QString& program, const QStringList& arguments, int timeoutMs = 600000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // This is also where a program that could not be started ends up, as there is nothing to wait
    // for. After kill() the second wait collects the process before its object is destroyed.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, program + QStringLiteral(" did not finish: ") + process.readAll()};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

// Reads the run counter from a data0 file, or gives -1 when the table has no row; the caller's
// check for 0 or more rests on that.
int RunCount(const QString& data0) {
    const auto rows = TestDatabase::Query(data0, installation::DatabasePassword(),
                                          QStringLiteral("SELECT 次数 FROM 表2 LIMIT 1"));
    return rows.empty() ? -1 : rows.at(0).at(0).toInt();
}

// The Exec line of the installed desktop entry: what the menu runs.
QString MenuCommand() {
    QFile entry(kDesktopEntry);
    if (!entry.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5)).trimmed();
    return {};
}

// A throw-away user account with a home of its own, removed with it.
class ThrowAwayUser {
  public:
    explicit ThrowAwayUser(const QString& name) : name_(name) {
        created_ = Command("useradd", {"--create-home", "--shell", "/bin/sh", name_}).exitCode == 0;
    }
    ~ThrowAwayUser() {
        // useradd fails for a name that exists already, and created_ is then false, so an account
        // this object did not make is never removed.
        if (created_) Command("userdel", {"--remove", name_});
    }
    bool Created() const { return created_; }
    QString Name() const { return name_; }
    QString Home() const { return "/home/" + name_; }
    QString ProgramFolder() const { return Home() + "/.local/share/shizi/"; }

  private:
    QString name_;
    bool created_ = false;
};
}  // namespace

class InstalledPackageTest : public QObject {
    Q_OBJECT
    QString packageFile;
    // Guards the purge: cleanupTestCase runs even when initTestCase skips, and must then leave the
    // machine's packages alone.
    bool installed = false;

    // Starts the menu command as the user on the display, waits for the
    // start screen, then ends the program as a desktop logout would.
    void StartAndEnd(const ThrowAwayUser& user, const QString& display) {
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        // env -i empties the environment, so nothing of root's session is passed on. The exec
        // makes the program take the place of sh under the same process id, which keeps it a
        // direct child of runuser for the pgrep below.
        program.start("runuser", {"-u", user.Name(), "--", "env", "-i", "HOME=" + user.Home(),
                                  "PATH=/usr/local/bin:/usr/bin:/bin", "DISPLAY=" + display,
                                  "LANG=C.UTF-8", "sh", "-c", "exec " + MenuCommand()});
        QVERIFY(program.waitForStarted());
        QString window;
        QDeadlineTimer deadline(30000);
        // Polls until the window shows, 30 seconds have passed or the program ends. The short wait
        // at the end of the loop is both the pause between searches and what lets QProcess notice
        // an exit without an event loop.
        while (window.isEmpty() && !deadline.hasExpired() && program.state() == QProcess::Running) {
            QProcess search;
            search.start("env", {"DISPLAY=" + display, "xdotool", "search", "--onlyvisible",
                                 "--name", "启动界面"});
            search.waitForFinished();
            window = QString::fromLatin1(search.readAllStandardOutput()).trimmed();
            program.waitForFinished(100);
        }
        QVERIFY2(!window.isEmpty(), qPrintable(program.readAll()));
        // The program is runuser's child; its display-mode keeper, the
        // program's own child, ends with it.
        const Run pid =
            Command("pgrep", {"-P", QString::number(program.processId()), "-x", "shizi"});
        QCOMPARE(pid.exitCode, 0);
        QCOMPARE(Command("kill", {"-TERM", pid.output.trimmed()}).exitCode, 0);
        QVERIFY(program.waitForFinished(20000));
        // runuser passes on the program's exit code and gives a non-zero one for a child killed by
        // a signal, so 0 means the program answered SIGTERM by closing down itself.
        QVERIFY2(program.exitCode() == 0, qPrintable(program.readAll()));
        // pgrep fails once the user has no process left. The wait matters because userdel refuses
        // an account that still has running processes.
        QTRY_VERIFY_WITH_TIMEOUT(Command("pgrep", {"-u", user.Name()}).exitCode != 0, 20000);
    }

  private slots:
    void initTestCase() {
        if (geteuid() != 0) QSKIP("installing a package needs root");
        if (Command("dpkg-query", {"-W", "-f=${Status}", kPackage}).output.contains("installed"))
            QSKIP(
                "the shizi package is installed on this machine already; the test would "
                "replace and remove it");
        const Run cpack = Command(
            SHIZI_CPACK, {"-G", "DEB", "--config", SHIZI_BUILD_FOLDER "/CPackConfig.cmake"});
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
        const QRegularExpressionMatch made =
            QRegularExpression("package: (\\S+\\.deb) generated").match(cpack.output);
        QVERIFY2(made.hasMatch(), qPrintable(cpack.output));
        packageFile = made.captured(1);
        QVERIFY2(QFileInfo(packageFile).fileName().startsWith("shizi_" SHIZI_VERSION "_"),
                 qPrintable(packageFile));
        const Run apt = Command("apt-get", {"install", "--yes", "--no-install-recommends", "-o",
                                            "DPkg::Lock::Timeout=300", packageFile});
        // Set before the result is checked, so that an install that failed half-way is purged as
        // well.
        installed = true;
        QVERIFY2(apt.exitCode == 0, qPrintable(apt.output));
    }
    void cleanupTestCase() {
        if (!installed) return;
        const Run removal =
            Command("apt-get", {"purge", "--yes", "-o", "DPkg::Lock::Timeout=300", kPackage});
        QVERIFY2(removal.exitCode == 0, qPrintable(removal.output));
        QVERIFY(!QFileInfo::exists("/usr/bin/shizi"));
        QVERIFY(!QFileInfo::exists(kSample));
    }

    void theMenuAndThePathStartTheProgram() {
        QCOMPARE(MenuCommand(), QString("shizi"));
        QCOMPARE(QStandardPaths::findExecutable("shizi", {"/usr/bin"}), QString("/usr/bin/shizi"));
    }

    void eachUserRunsOnTheirOwnFolder() {
        XvfbServer x;
        if (!x.Started()) QSKIP(qPrintable(x.Error()));
        const QString tag = QString::number(QCoreApplication::applicationPid());
        ThrowAwayUser first("shizi-test-a" + tag);
        ThrowAwayUser second("shizi-test-b" + tag);
        QVERIFY(first.Created() && second.Created());
        // The packaged sample's count is the baseline for both users: their own data0 is expected
        // to start from it.
        const int runsBefore = RunCount(kSample + "data0");
        QVERIFY(runsBefore >= 0);

        // Two starts against one make the expected counts differ, +2 and +1, so a file shared
        // between the users would show.
        StartAndEnd(first, x.Display());
        StartAndEnd(first, x.Display());
        StartAndEnd(second, x.Display());

        for (const ThrowAwayUser* user : {&first, &second}) {
            const QFileInfo data0(user->ProgramFolder() + "data0");
            // isFile() follows links, so the link check is needed to tell a private copy from a
            // link to the sample.
            QVERIFY2(data0.isFile() && !data0.isSymLink(), qPrintable(data0.filePath()));
            QCOMPARE(data0.owner(), user->Name());
            // Mode 0600: no group or other bits. Qt's User bits tell what the asking process may
            // do, and root may read and write.
            QCOMPARE(data0.permissions(),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
            for (const char* shared : {"data", "help.chm"})
                QCOMPARE(QFileInfo(user->ProgramFolder() + shared).symLinkTarget(),
                         kSample + shared);
        }
        QCOMPARE(RunCount(first.ProgramFolder() + "data0"), runsBefore + 2);
        QCOMPARE(RunCount(second.ProgramFolder() + "data0"), runsBefore + 1);
        QCOMPARE(RunCount(kSample + "data0"), runsBefore);
        // dpkg prints a line for each packaged file that differs from its recorded state, so empty
        // output shows that the runs left the installed files as they were.
        const Run verify = Command("dpkg", {"--verify", kPackage});
        QCOMPARE(verify.output, QString());
        QCOMPARE(verify.exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(InstalledPackageTest)
#include "InstalledPackageTest.moc"
