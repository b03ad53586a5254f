// The real program on a real X server that switches modes (Xorg with the
// dummy video driver), started at 1920 x 1080 as a family's desktop might be.

#include <signal.h>

#include <QDir>
#include <QtTest>

#include "RandrProbe.h"
#include "WindowManagerStandIn.h"
#include "XorgDummyServer.h"
#include "platform/win32/Win32.h"
#include "tests/e2e/ProgramUnderTest.h"
#include "tests/support/ProgramFolderFixture.h"

namespace {

// Kill is the one ending that the program cannot catch, so another process has to restore the
// mode.
enum class Ending { ExitButton, Terminate, Interrupt, HangUp, WindowManagerClose, Kill };
// Relative to the window's top-left corner: 562, 392, inside the 639 x 432 start screen.
const QPoint kExitButton{191 + 342 + 29, 27 + 350 + 15};
// Half of what the window leaves free: (1024 - 639) / 2 = 192 in whole pixels, and (768 - 432) / 2
// = 168.
const QPoint kCentredOn1024x768{192, 168};
constexpr int kRestoreDeadlineMs = 5000;

// The processes whose parent is `pid`, read from /proc.
QList<qint64> ChildrenOf(qint64 pid) {
    QList<qint64> children;
    // Directories that are not processes have no readable stat file and are passed over, as is a
    // process that ends between the listing and the open.
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so count from its end.
        const QByteArray text = stat.readAll();
        // For "42 (a b) S 7 ..." the text after the last bracket is "S 7 ...", so rest[1] is the
        // parent, 7. The last bracket is used because a name may hold brackets too. An empty read
        // leaves a single part, which the size check rejects.
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == pid) children << entry.toLongLong();
    }
    return children;
}

}  // namespace

// Lets the data table carry an Ending in a QVariant. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Ending)

class DisplayModeEndToEndTest : public QObject {
    Q_OBJECT

    XorgDummyServer server_;
    QString display_;

    // Compares the primary output's mode and the size of the whole screen, which RandR keeps
    // separately, so a switch that changed just one of them does not pass. Without a primary
    // output the answer is false.
    bool ScreenIs(uint32_t width, uint32_t height) const {
        const auto primary = RandrProbe::Primary(display_);
        return primary && primary->current.width == width && primary->current.height == height &&
               primary->screenWidth == width && primary->screenHeight == height;
    }
    QString ShowsStartScreen(ProgramUnderTest& program) {
        const QString window = program.WaitForWindow("启动界面");
        if (window.isEmpty()) qWarning("%s", qPrintable(program.Output()));
        return window;
    }
    // Only asks for the ending and does not wait for it; the caller polls for the restored mode
    // and the exit.
    void End(ProgramUnderTest& program, const QString& window, Ending ending) {
        switch (ending) {
            case Ending::ExitButton:
                program.Click(window, kExitButton);
                break;
            case Ending::Terminate:
                program.SendSignal(SIGTERM);
                break;
            case Ending::Interrupt:
                program.SendSignal(SIGINT);
                break;
            case Ending::HangUp:
                program.SendSignal(SIGHUP);
                break;
            case Ending::WindowManagerClose:
                QVERIFY(WindowManagerStandIn::RequestClose(display_, window.toULong()));
                break;
            case Ending::Kill:
                program.SendSignal(SIGKILL);
                break;
        }
    }

  private slots:
    void initTestCase() {
        const QString unavailable = XorgDummyServer::Unavailable();
        if (!unavailable.isEmpty()) QSKIP(qPrintable("no Xorg test server: " + unavailable));
        // Has to succeed before display_ is read, because the server's name is known only once it
        // runs.
        QVERIFY2(server_.Start(QStringLiteral(XORG_DUMMY_CONFIG)), qPrintable(server_.Error()));
        display_ = server_.DisplayName();
        // ChangeDisplaySettingsA in init() takes no display argument, so the test process finds
        // the server through this variable. The program under test is given display_ directly.
        qputenv("DISPLAY", display_.toLatin1());
    }
    void cleanupTestCase() {
        server_.Stop();
        qunsetenv("DISPLAY");
    }
    // Every case starts on the user's 1920 x 1080 desktop.
    void init() {
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        // Names the members that count; the rest of the structure stays zero and is ignored.
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
        mode.dmPelsWidth = 1920;
        mode.dmPelsHeight = 1080;
        mode.dmDisplayFrequency = 60;
        // CDS_UPDATEREGISTRY stores the mode as the user's own setting, where a plain change would
        // be temporary. It also undoes whatever a failed case left on the screen.
        QCOMPARE(ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
        QVERIFY(ScreenIs(1920, 1080));
    }

    void everyEndingGivesTheUsersModeBack_data() {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("exit button") << Ending::ExitButton;
        QTest::newRow("SIGTERM") << Ending::Terminate;
        QTest::newRow("SIGINT") << Ending::Interrupt;
        QTest::newRow("SIGHUP") << Ending::HangUp;
        QTest::newRow("window manager close") << Ending::WindowManagerClose;
        QTest::newRow("kill -9: the keeper") << Ending::Kill;
    }
    void everyEndingGivesTheUsersModeBack() {
        QFETCH(Ending, ending);
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(2), SettingsRow{});
        ProgramUnderTest program(folder.Folder(), display_, folder.TemporaryFolder());
        QVERIFY(program.Start());
        const QString window = ShowsStartScreen(program);
        QVERIFY(!window.isEmpty());
        // Checked after the window has appeared, because the switch belongs to the program's
        // start.
        QVERIFY(ScreenIs(1024, 768));
        // Placed on the screen it switched to, every button on it.
        QCOMPARE(program.Geometry(window), QRect(kCentredOn1024x768, QSize(639, 432)));
        // Read while the screen is already at 1024 x 768, so these values must have been taken
        // before the switch.
        QCOMPARE(folder.Setting("水平分辨率").toInt(), 1920);
        QCOMPARE(folder.Setting("垂直分辨率").toInt(), 1080);
        // One row is enough for the picture, as the start screen is the same in all of them. It
        // has to be taken before End() closes the window.
        if (ending == Ending::ExitButton) {
            const QImage screen = program.Screenshot();
            screen.save(QStringLiteral(E2E_SCREENSHOTS "/start-screen-switched.png"));
            // A shot of this size puts the pixel checked next at 392, 180 on the screen: the
            // window's corner plus 200, 12.
            QCOMPARE(screen.size(), QSize(1024, 768));
            // The fixture's red banner, drawn from the window's top-left corner.
            QCOMPARE(QColor(screen.pixel(kCentredOn1024x768 + QPoint(200, 12))),
                     QColor(0xC0, 0x20, 0x20));
        }

        End(program, window, ending);
        // Polled, since End() returns at once. After SIGKILL the keeper can act only once the
        // program is gone.
        QTRY_VERIFY_WITH_TIMEOUT(ScreenIs(1920, 1080), kRestoreDeadlineMs);
        // Waiting above may already have seen the program go.
        if (program.Running()) QVERIFY(program.WaitForExit());
        // A process ended by SIGKILL does not count as a normal exit, so the two checks below
        // cannot apply to it.
        if (ending == Ending::Kill) return;
        // The program put the mode back itself and ended as it should.
        QCOMPARE(program.ExitStatus(), QProcess::NormalExit);
        QCOMPARE(program.ExitCode(), 0);
    }

    // Neither the program nor its keeper lived to put the mode back: the
    // next start must still record the user's mode, not the one we set.
    void aStartAfterEverythingWasKilledRecordsTheUsersMode() {
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(2), SettingsRow{});
        {
            ProgramUnderTest program(folder.Folder(), display_, folder.TemporaryFolder());
            QVERIFY(program.Start());
            QVERIFY(!ShowsStartScreen(program).isEmpty());
            // Read while the program still runs, as its children get another parent when it dies.
            // Exactly one child is expected, so there is no doubt which process is the keeper.
            const QList<qint64> keepers = ChildrenOf(program.ProcessId());
            QCOMPARE(keepers.size(), 1);
            // The keeper goes first. If the program died before it, the keeper could put the mode
            // back and the situation to be tested would not arise.
            QCOMPARE(kill(static_cast<pid_t>(keepers[0]), SIGKILL), 0);
            program.SendSignal(SIGKILL);
            QVERIFY(program.WaitForExit());
        }
        // Confirms that nobody restored the mode. The next start therefore finds 1024 x 768 on the
        // screen, and recording the current mode would store the wrong numbers.
        QVERIFY(ScreenIs(1024, 768));

        ProgramUnderTest next(folder.Folder(), display_, folder.TemporaryFolder());
        QVERIFY(next.Start());
        const QString window = ShowsStartScreen(next);
        QVERIFY(!window.isEmpty());
        QCOMPARE(folder.Setting("水平分辨率").toInt(), 1920);
        QCOMPARE(folder.Setting("垂直分辨率").toInt(), 1080);
        // The count starts at 0 and both starts used the same folder. The first was killed and
        // still counted, so the number is written at the start and not on the way out.
        QCOMPARE(folder.Setting("次数").toInt(), 2);
        QCOMPARE(next.Geometry(window).topLeft(), kCentredOn1024x768);
        next.Click(window, kExitButton);
        QVERIFY(next.WaitForExit());
        QCOMPARE(next.ExitCode(), 0);
        // Although this run began at 1024 x 768, its ordinary exit must lead back to the user's
        // mode.
        QVERIFY(ScreenIs(1920, 1080));
    }
};

// No GUI application object is created, as it would look for a display before initTestCase() has
// started the server.
QTEST_GUILESS_MAIN(DisplayModeEndToEndTest)
#include "DisplayModeEndToEndTest.moc"
