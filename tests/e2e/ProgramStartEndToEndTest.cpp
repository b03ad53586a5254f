// How the real program starts: it reads no command line, not even the
// toolkit's own options, and without a display it says so in one line.

#include <signal.h>

#include <QtTest>

#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XvfbServer.h"
#include "tests/support/ProgramFolderFixture.h"

namespace {

using Variables = QMap<QString, QString>;
// StartWith() puts in its own DISPLAY and "xcb" before it removes these names, and adds the row's
// values last, so a test that unsets them decides alone what the program finds.
const QStringList kDisplayVariables{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

}  // namespace

class ProgramStartEndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void argumentsHaveNoEffect_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("another platform") << QStringList{"-platform", "offscreen"};
        // The option names a display other than the one in the environment; a program that read it
        // would not show its window on the test's server.
        QTest::newRow("another display") << QStringList{"-display", ":987"};
        QTest::newRow("a window place") << QStringList{"-qwindowgeometry", "200x100+5+5"};
    }
    // Read, each would take the start screen off this display, end the
    // program, or place the window elsewhere.
    void argumentsHaveNoEffect() {
        QFETCH(QStringList, arguments);
        XvfbServer x;
        // A machine without Xvfb skips the test instead of failing it.
        if (!x.Started()) QSKIP(qPrintable(x.Error()));
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        ProgramUnderTest program(folder.Folder(), x.Display(), folder.TemporaryFolder());
        QVERIFY(program.StartWith(arguments));
        const QString window = program.WaitForWindow("启动界面");
        QVERIFY2(!window.isEmpty(), qPrintable(program.Output()));
        // Centred on the 1024 × 768 screen: (1024 - 639) / 2 gives 192 after rounding down, and
        // (768 - 432) / 2 gives 168.
        QCOMPARE(program.Geometry(window), QRect(192, 168, 639, 432));
        QCOMPARE(folder.Setting("次数").toInt(), 1);
        // The signal has to lead to an orderly end: a process killed by SIGTERM itself would not
        // pass the check for exit code 0.
        program.SendSignal(SIGTERM);
        QVERIFY(program.WaitForExit());
        QCOMPARE(program.ExitCode(), 0);
    }

    void withoutADisplayOneLineAndStatus1_data() {
        QTest::addColumn<Variables>("set");
        QTest::newRow("no display variable") << Variables{};
        QTest::newRow("an empty DISPLAY") << Variables{{"DISPLAY", ""}};
        QTest::newRow("a DISPLAY nobody answers") << Variables{{"DISPLAY", ":987"}};
    }
    void withoutADisplayOneLineAndStatus1() {
        QFETCH(Variables, set);
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        ProgramUnderTest program(folder.Folder(), QString(), folder.TemporaryFolder());
        QVERIFY(program.StartWith({}, set, kDisplayVariables));
        QVERIFY(program.WaitForExit());
        // Checked before the exit code, which QProcess gives a meaning only after a normal exit;
        // an abort inside the toolkit would show up here as a crash.
        QCOMPARE(program.ExitStatus(), QProcess::NormalExit);
        QCOMPARE(program.ExitCode(), 1);
        const QString output = program.Output();
        // One newline, and that at the very end, means exactly one line. The output holds both
        // channels merged, so an extra toolkit message on the error channel would fail this too.
        QCOMPARE(output.count('\n'), 1);
        QVERIFY(output.endsWith('\n'));
        QVERIFY2(output.contains("display"), qPrintable(output));
        // The start was not counted: the program gave up before it wrote to its settings.
        QCOMPARE(folder.Setting("次数").toInt(), 0);
    }

    // The platform stays selectable through the environment, as the tests
    // select the offscreen one.
    void theEnvironmentStillChoosesThePlatform() {
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        ProgramUnderTest program(folder.Folder(), QString(), folder.TemporaryFolder());
        // The given platform wins over the "xcb" that StartWith() puts in, because the `set`
        // values are inserted last.
        QVERIFY(program.StartWith({}, {{"QT_QPA_PLATFORM", "offscreen"}}, {"DISPLAY"}));
        // There is no X window to wait for here, so the stored start count serves as the sign that
        // the program is up before the signal goes out.
        QTRY_COMPARE_WITH_TIMEOUT(folder.Setting("次数").toInt(), 1, 20000);
        program.SendSignal(SIGTERM);
        QVERIFY(program.WaitForExit());
        QCOMPARE(program.ExitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ProgramStartEndToEndTest)
#include "ProgramStartEndToEndTest.moc"
