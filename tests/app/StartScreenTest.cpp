/*
 * Runs the start screen inside a temporary program folder, with a recording desktop and an
 * in-memory display. Showing Form1 sets off a chain of steps: settings are loaded into global
 * variables, the run is counted, the intro starts, the display mode is recorded and the banner is
 * loaded. A failing step ends the chain with one message while the window stays open. The other
 * tests cover layout, focus, the shell buttons and the learning window behind the start button.
 */
#include <QtTest>

#include "app/ProgramFiles.h"
#include "app/Unit1.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TPanel.h"
#include "platform/win32/MemoryDisplay.h"
#include "player/Uniterge.h"
#include "tests/support/WindowScene.h"

class StartScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowScene> scene;

    ProgramFolderFixture& Folder() { return scene->Folder(); }
    DesktopRecorder& Desktop() { return scene->Desktop(); }
    // The settings go into the database before Show, because showing the window is what reads
    // them.
    void ShowStartScreen(const SettingsRow& settings) {
        scene = std::make_unique<WindowScene>(ProgramFolderFixture::SampleCharacters(2), settings);
        Form1->Show();
    }

  private slots:
    void init() {
        // The working settings are globals that outlive the scene; without the reset a test could
        // pass on values left by the one before.
        ResetWorkingSettings();
        MemoryDisplay::Reset({1024, 768, 60});
    }
    void cleanup() { scene.reset(); }

    void showStepsLoadTheWorkingSettings_data() {
        QTest::addColumn<int>("selectedCount");
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<int>("rangeLevel");
        // With nothing selected, the code 7 becomes level 1 in memory only. With a selection of 3
        // the same code stays 7.
        QTest::newRow("no selection: grade one in memory") << 0 << 7 << 1;
        QTest::newRow("a selection keeps the code") << 3 << 7 << 7;
        // Codes outside the usual choice are not corrected when something is selected: 0 stays 0
        // here, and 9 stays 9 below.
        QTest::newRow("odd code kept with a selection") << 2 << 0 << 0;
        QTest::newRow("code above 7 kept with a selection") << 5 << 9 << 9;
    }
    void showStepsLoadTheWorkingSettings() {
        QFETCH(int, selectedCount);
        QFETCH(int, rangeCode);
        QFETCH(int, rangeLevel);
        SettingsRow settings;
        settings.selectedCount = selectedCount;
        settings.rangeLevel = rangeCode;
        settings.repeatCount = 4;
        settings.runs = 10;
        ShowStartScreen(settings);
        QCOMPARE(SelectedCount, selectedCount);
        QCOMPARE(RangeLevel, rangeLevel);
        QCOMPARE(RepeatCount, 4);
        QCOMPARE(Folder().Setting("年级档").toInt(), rangeCode);  // the row keeps its code
        // The row started with 10 runs, and this start adds one.
        QCOMPARE(Folder().Setting("次数").toInt(), 11);
        QCOMPARE(Form1->ShockwaveFlash1->Movie(), ProgramFiles::IntroMovie());
        QVERIFY(Form1->ShockwaveFlash1->IsPlaying());
        QCOMPARE(Form1->Image1->Picture().size(), QSize(448, 25));
        QVERIFY(Desktop().Boxes().empty());
        QVERIFY(Form1->isVisible());
    }

    void aFailingStepStopsTheRest_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // The last three columns tell how far the chain got: run counted, movie loaded, display
        // mode recorded.
        QTest::addColumn<bool>("counted");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("data0 missing") << "no data0"
                                       << "data0" << false << false << false;
        // The empty field is met while the settings are loaded, before the count, so nothing later
        // has happened.
        QTest::newRow("empty repeat count") << "empty field"
                                            << "复读次数" << false << false << false;
        // The banner comes last: count, movie and mode are done by the time it fails, and they are
        // not undone.
        QTest::newRow("banner missing") << "no banner"
                                        << "guanggao.gif" << true << true << true;
    }
    void aFailingStepStopsTheRest() {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(bool, counted);
        QFETCH(bool, intro);
        QFETCH(bool, recorded);
        // Both dimensions differ from 1024 x 768, so a start that gets as far as the mode step
        // also requests a switch, which the change count below shows.
        MemoryDisplay::Reset({800, 600, 85});
        scene =
            std::make_unique<WindowScene>(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        const QString data0 = Folder().DatabasePath();
        // The scene is built first and the fault made afterwards, so the only thing that meets it
        // is the showing of the window.
        if (fault == "no data0") QFile::rename(data0, data0 + ".away");
        if (fault == "empty field") Folder().Execute("UPDATE 表2 SET 复读次数 = NULL");
        if (fault == "no banner") QFile::remove(Folder().Folder() + "data/guanggao.gif");
        Form1->Show();
        QVERIFY(Form1->isVisible());  // shown all the same
        QCOMPARE(Desktop().Boxes().size(), size_t(1));
        QVERIFY2(Desktop().Texts().front().contains(message),
                 qPrintable(Desktop().Texts().front()));
        // The message may name the file or the field, but must not show the database password to
        // the user.
        QVERIFY(!Desktop().Texts().front().contains(Folder().Password()));
        // The database has to be back in place before its settings can be read below.
        if (fault == "no data0") QFile::rename(data0 + ".away", data0);
        QCOMPARE(Folder().Setting("次数").toInt(), counted ? 1 : 0);
        QCOMPARE(Form1->ShockwaveFlash1->HasMovie(), intro);
        // 0 is what the row holds when the mode step was not reached.
        QCOMPARE(Folder().Setting("水平分辨率").toInt(), recorded ? 800 : 0);
        QCOMPARE(MemoryDisplay::Changes().size(), size_t(recorded ? 1 : 0));
        QVERIFY(Form1->Image1->Picture().isNull());
    }

    void eachStartCountsOneRun() {
        ShowStartScreen(SettingsRow{});
        // Counting hangs on each showing of the window and not on its creation, so hiding and
        // showing it again makes two runs.
        Form1->hide();
        Form1->Show();
        QCOMPARE(Folder().Setting("次数").toInt(), 2);
    }

    void layoutAndKeyboardOrder() {
        ShowStartScreen(SettingsRow{});
        QCOMPARE(Form1->size(), QSize(639, 432));
        QVERIFY(Form1->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Form1->windowTitle(), QString("启动界面"));
        QCOMPARE(Form1->BitBtn2->text(), QString("退出"));
        QCOMPARE(Form1->BitBtn4->text(), QString("官方网站"));
        const QFontInfo buttonFont(Form1->BitBtn1->font());
        // QFontInfo reports the font really in use, so this fails when the wanted family is not
        // installed and another takes its place.
        QVERIFY2(buttonFont.family().contains("UMing"), qPrintable(buttonFont.family()));
        QCOMPARE(buttonFont.pixelSize(), 15);
        // The banner strip lies over the top 14 pixels of the movie panel.
        QCOMPARE(Form1->Panel5->geometry().bottom() - Form1->Panel1->geometry().top() + 1, 14);
        // childAt gives the topmost widget at a point, which proves that the banner lies over the
        // movie where the two overlap.
        QVERIFY(Form1->childAt(100, 20) == Form1->Image1 ||
                Form1->Panel5->isAncestorOf(Form1->childAt(100, 20)));
        // Tab order: help, website, start, exit, player, and round again.
        QWidget* expected[] = {Form1->BitBtn3, Form1->BitBtn4, Form1->BitBtn1, Form1->BitBtn2,
                               Form1->ShockwaveFlash1};
        QWidget* w = Form1->BitBtn3;
        // Starts at the help button, compares the current widget with the expected one, then moves
        // on to the next stop.
        for (QWidget* e : expected) {
            QCOMPARE(w, e);
            // The focus chain also holds labels, panels and hidden widgets. They are skipped, as
            // the Tab key would skip them.
            do w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(Form1));
        }
        // Five moves lead back to the beginning, so there is no sixth stop that the list leaves
        // out.
        QCOMPARE(w, static_cast<QWidget*>(Form1->BitBtn3));
    }

    void thePlayerHoldsTheFocus() {
        ShowStartScreen(SettingsRow{});
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->ShockwaveFlash1));
        // Takes the focus away first; otherwise the check at the end would hold without the event
        // doing anything.
        Form1->BitBtn3->setFocus();
        // Old and new size are equal, so the focus change comes from the event itself and not from
        // a new layout.
        QResizeEvent notification(Form1->size(), Form1->size());
        QApplication::sendEvent(Form1,
                                &notification);  // any size notification hands the focus back
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->ShockwaveFlash1));
    }

    void shellButtonsOpenTheirTargets() {
        ShowStartScreen(SettingsRow{});
        QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        QTest::mouseClick(Form1->BitBtn4, Qt::LeftButton);
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        // Here the scene's own handler records the targets and no outside program is started. The
        // order is that of the clicks: help, website, banner.
        QCOMPARE(Desktop().Opened().size(), 3);
        QCOMPARE(Desktop().Opened()[0], Folder().Folder() + "/help.chm");
        QVERIFY(Desktop().Opened()[1].startsWith("http"));
        QVERIFY(Desktop().Opened()[2].startsWith("http"));
        QVERIFY(Desktop().Opened()[1] != Desktop().Opened()[2]);
    }

    void startButtonOpensAFreshLearningWindowEachTime() {
        ShowStartScreen(SettingsRow{});
        // Remembered now, because the start button makes Formerge name another window.
        TFormerge* const hidden = Formerge;  // the instance made at start-up
        QList<TFormerge*> seen;
        for (int run = 0; run < 2; ++run) {
            // The click below does not return until the learning window closes, so the checks and
            // the closing are queued beforehand and run inside the modal loop.
            QTimer::singleShot(0, Form1, [&] {
                seen.append(Formerge);
                QVERIFY(Formerge->Modal());
                QVERIFY(!Form1->isEnabled());
                // The intro is taken out of the player while the learning window is open; "NULL"
                // is the literal text set as the movie name.
                QCOMPARE(Form1->ShockwaveFlash1->Movie(), QString("NULL"));
                Formerge->Close();
            });
            QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
            // The reference is cleared after each run and does not go back to the instance made at
            // start-up.
            QVERIFY(Formerge == nullptr);
            QVERIFY(Form1->isEnabled());
        }
        QCOMPARE(seen.size(), 2);
        // That first instance is neither used nor shown by the button; each click brings a window
        // of its own.
        QVERIFY(!seen.contains(hidden));
        QVERIFY(!hidden->isVisible());
    }
};

QTEST_MAIN(StartScreenTest)
#include "StartScreenTest.moc"
