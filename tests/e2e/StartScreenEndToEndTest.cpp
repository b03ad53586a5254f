#include <QtTest>

#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XvfbServer.h"
#include "tests/support/ProgramFolderFixture.h"

// The real program on a real X server, driven by real clicks.
class StartScreenEndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void startsOnTheStartScreenAndEndsByItsExitButton() {
        XvfbServer x;
        if (!x.Started()) QSKIP(qPrintable(x.Error()));
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(2), SettingsRow{});
        ProgramUnderTest program(folder.Folder(), x.Display(), folder.TemporaryFolder());
        QVERIFY(program.Start());
        const QString window = program.WaitForWindow("启动界面");
        QVERIFY2(!window.isEmpty(), qPrintable(program.Output()));
        const QRect place = program.Geometry(window);
        QCOMPARE(place.size(), QSize(639, 432));
        QCOMPARE(place.center(), QPoint(511, 383));  // centred on the 1024 × 768 screen

        // The fixture's banner is red, drawn from the window's top-left corner
        // once the first paint has reached the screen.
        const QPoint inBanner = place.topLeft() + QPoint(200, 12);
        QTRY_COMPARE_WITH_TIMEOUT(QColor(program.Screenshot().pixel(inBanner)),
                                  QColor(0xC0, 0x20, 0x20), 20000);
        program.Screenshot().save(QStringLiteral(E2E_SCREENSHOTS "/start-screen.png"));
        QCOMPARE(folder.Setting("次数").toInt(), 1);

        program.Click(window, {191 + 342 + 29, 27 + 350 + 15});  // "退出"
        QVERIFY(program.WaitForExit());
        QVERIFY2(program.ExitCode() == 0, qPrintable(program.Output()));
        QCOMPARE(folder.Setting("水平分辨率").toInt(), 1024);
    }
};

QTEST_GUILESS_MAIN(StartScreenEndToEndTest)
#include "StartScreenEndToEndTest.moc"
