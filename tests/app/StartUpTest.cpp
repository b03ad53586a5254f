/*
 * Runs StartUp::Run once with the real creation steps and then with a list that throws partway.
 * Run blocks while its event loop is going, so the first test leaves its checks to a zero timer,
 * which fires inside the loop and then ends it with a click. Both tests expect a return value of 0
 * and the form pointers they check to be null once Run is back.
 */
#include <QtTest>

#include "app/StartUp.h"
#include "app/Unit1.h"
#include "database/Unit3.h"
#include "platform/ui/Exception.h"
#include "platform/win32/MemoryDisplay.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"
#include "tests/support/DesktopRecorder.h"
#include "tests/support/ProgramFolderFixture.h"

class StartUpTest : public QObject {
    Q_OBJECT
  private slots:
    void theFiveObjectsAreCreatedInOrderAndOnlyTheStartScreenShows() {
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        DesktopRecorder desktop;
        MemoryDisplay::Reset({1024, 768, 60});
        QStringList seen;
        bool hiddenNeverShown = true;
        // The loop ends when the start screen's exit button is clicked.
        QTimer::singleShot(0, [&] {
            // Results are collected in seen and compared after Run, because a failing QCOMPARE in
            // here would return from the lambda before the click and leave the loop running.
            seen << (Form1 && TForm::MainForm() == Form1 ? "main window" : "no main window");
            if (Formerge && DataModule6 && Form4 && Form5) seen << "all five";
            hiddenNeverShown = !Formerge->isVisible() && !Form4->isVisible() && !Form5->isVisible();
            seen << (Form1->isVisible() ? "start screen shown" : "start screen hidden");
            QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
        });
        QCOMPARE(StartUp::Run(StartUp::CreationSteps()), 0);
        QCOMPARE(seen, (QStringList{"main window", "all five", "start screen shown"}));
        QVERIFY(hiddenNeverShown);
        QVERIFY(desktop.Boxes().empty());
        QCOMPARE(folder.Setting("次数").toInt(), 1);
        QVERIFY(!Form1 && !Formerge && !DataModule6 && !Form4 && !Form5);
    }

    void aCreationFailureIsShownOnceAndEndsTheProgram_data() {
        QTest::addColumn<bool>("programException");
        QTest::addColumn<QString>("shown");
        QTest::newRow("exception") << true << "Class TShockwaveFlash not registered.";
        QTest::newRow("other thrown object") << false << "";
    }
    void aCreationFailureIsShownOnceAndEndsTheProgram() {
        QFETCH(bool, programException);
        QFETCH(QString, shown);
        DesktopRecorder desktop;
        std::vector<StartUp::Step> steps = StartUp::CreationSteps();
        bool later = false;
        // At index 2 the throw comes after two real steps, so the null checks also cover undoing
        // work already done.
        steps.insert(steps.begin() + 2, [&] {
            if (programException) throw Exception("Class TShockwaveFlash not registered");
            throw 7;
        });
        steps.push_back([&] { later = true; });
        QCOMPARE(StartUp::Run(steps), 0);
        // An Exception's message gains a full stop; the thrown 7 has no message, yet one box with
        // empty text still appears.
        QCOMPARE(desktop.Texts(), QStringList{shown});
        QVERIFY(!later);
        QVERIFY(!Form1 && !Formerge);
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
