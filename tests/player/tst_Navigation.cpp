#include <QtTest>

#include "app/ProgramFiles.h"
#include "app/Unit1.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "settings/Unitshezhi.h"
#include "tests/player/LearningWindowFixture.h"

namespace {

// Counts how often the hint appears: each stop step shows it.
class ShowCounter : public QObject {
  public:
    explicit ShowCounter(QWidget* watched) { watched->installEventFilter(this); }
    int shows = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        return false;
    }
};

void Run(TFormerge& window, const QString& handler) {
    if (handler == "BitBtn9 click")
        QTest::mouseClick(window.BitBtn9, Qt::LeftButton);
    else if (handler == "BitBtn10 click")
        QTest::mouseClick(window.BitBtn10, Qt::LeftButton);
    else if (handler == "BitBtn5Click")
        window.BitBtn5Click(window.BitBtn5);
    else if (handler == "BitBtn1Click")
        window.BitBtn1Click(window.BitBtn1);
    else
        QFAIL(qPrintable("unknown handler " + handler));
}

}  // namespace

class NavigationTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<LearningWindowFixture> fixture_;
    TFormerge& Open(const QStringList& names) {
        fixture_ =
            std::make_unique<LearningWindowFixture>(LearningWindowFixture::Characters(names));
        return fixture_->OpenWindow();
    }

  private slots:
    void init() {
        ResetWorkingSettings();
        RangeLevel = 1;
    }
    void cleanup() { fixture_.reset(); }

    void stepsWithWrapAround_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("expected");
        const QStringList three{"一", "二", "三"};
        QTest::newRow("next in the middle") << three << 1 << "BitBtn9 click"
                                            << "三";
        QTest::newRow("next on the last: first") << three << 2 << "BitBtn9 click"
                                                 << "一";
        QTest::newRow("previous in the middle") << three << 1 << "BitBtn10 click"
                                                << "一";
        QTest::newRow("previous on the first: last") << three << 0 << "BitBtn10 click"
                                                     << "三";
        QTest::newRow("BitBtn5 on the last: first") << three << 2 << "BitBtn5Click"
                                                    << "一";
        QTest::newRow("BitBtn1 on the first: last") << three << 0 << "BitBtn1Click"
                                                    << "三";
        QTest::newRow("one record, next") << QStringList{"一"} << 0 << "BitBtn9 click"
                                          << "一";
        QTest::newRow("one record, previous") << QStringList{"一"} << 0 << "BitBtn10 click"
                                              << "一";
    }
    void stepsWithWrapAround() {
        QFETCH(QStringList, names);
        QFETCH(int, start);
        QFETCH(QString, handler);
        QFETCH(QString, expected);
        TFormerge& window = Open(names);
        DataModule6->ADOQuery1->MoveTo(start);
        const int loads = LearningWindowFixture::PlayerLoads();
        Run(window, handler);
        QCOMPARE(LearningWindowFixture::CurrentName(), expected);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(),
                 QStringLiteral("m%1").arg(names.indexOf(expected) + 1));
        QCOMPARE(LearningWindowFixture::PlayerLoads(), loads + 1);
    }

    // BitBtn5 goes on without stopping; the others stop first.
    void stopsBeforeStepping_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("stops");
        QTest::newRow("BitBtn9") << "BitBtn9 click" << 1;
        QTest::newRow("BitBtn10") << "BitBtn10 click" << 1;
        QTest::newRow("BitBtn1") << "BitBtn1Click" << 1;
        QTest::newRow("BitBtn5") << "BitBtn5Click" << 0;
    }
    void stopsBeforeStepping() {
        QFETCH(QString, handler);
        QFETCH(int, stops);
        TFormerge& window = Open({"一", "二", "三"});
        ShowCounter hint(window.BitBtn3);
        Run(window, handler);
        QCOMPARE(hint.shows, stops);
        QVERIFY(window.BitBtn3->isHidden());
    }

    void stopStepEmptiesThePlayer() {
        TFormerge& window = Open({"一", "二"});
        QVERIFY(window.BitBtn2->isEnabled());
        window.BitBtn8Click(window.BitBtn8);
        QCOMPARE(window.ShockwaveFlash1->Movie(), QStringLiteral("NULL"));
        QVERIFY(!window.ShockwaveFlash1->HasMovie());
        QVERIFY(!window.BitBtn3->isHidden());
        QVERIFY(!window.BitBtn2->isEnabled());
        QVERIFY(window.Timer1->Enabled());
        QCOMPARE(LearningWindowFixture::CurrentName(), QStringLiteral("一"));
    }

    // The decision goes by the list's visibility, not by the caption.
    void listButtonTogglesTheList() {
        TFormerge& window = Open({"一", "二"});
        QCOMPARE(window.BitBtn4->text(), QStringLiteral("显示名称列表"));
        const QStringList expected{"隐藏汉字列表", "显示汉字列表", "隐藏汉字列表"};
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
            QCOMPARE(window.BitBtn4->text(), expected[click]);
            QCOMPARE(window.DBGrid1->isVisible(), click % 2 == 0);
        }
    }

    void doubleClickOnTheListPlaysThatCharacter() {
        TFormerge& window = Open({"一", "二", "三"});
        QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
        ShowCounter hint(window.BitBtn3);
        const QRect row = window.DBGrid1->visualRect(window.DBGrid1->model()->index(2, 1));
        QTest::mouseDClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(LearningWindowFixture::CurrentName(), QStringLiteral("三"));
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m3"));
        QCOMPARE(hint.shows, 1);
    }

    void settingsButtonShowsTheListAndOpensTheSettingsWindow() {
        TFormerge& window = Open({"一", "二"});
        bool sawSettings = false;
        QTimer::singleShot(0, [&] {
            sawSettings =
                Form4 && Form4->isVisible() && window.DBGrid1->isVisible() && !window.isEnabled();
            if (Form4) Form4->Close();
        });
        QTest::mouseClick(window.BitBtn11, Qt::LeftButton);
        QVERIFY(sawSettings);
        QCOMPARE(Form4, nullptr);
        // Leaving the settings window hides the list again and names the toggle anew.
        QVERIFY(window.DBGrid1->isHidden());
        QCOMPARE(window.BitBtn4->text(), QStringLiteral("显示汉字列表"));
        QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
        QVERIFY(window.DBGrid1->isVisible());
        QCOMPARE(window.BitBtn4->text(), QStringLiteral("隐藏汉字列表"));
    }

    // The exit steps run at the click and again when the window closes; the
    // close box runs them once.
    void exitRestartsTheIntroOnTheStartScreen_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<int>("introLoads");
        QTest::newRow("exit button") << true << 2;
        QTest::newRow("close box") << false << 1;
    }
    void exitRestartsTheIntroOnTheStartScreen() {
        QFETCH(bool, byButton);
        QFETCH(int, introLoads);
        fixture_ =
            std::make_unique<LearningWindowFixture>(LearningWindowFixture::Characters({"一"}));
        const int before = Form1->ShockwaveFlash1->LoadCount();
        QTimer::singleShot(0, [byButton] {
            if (byButton)
                QTest::mouseClick(Formerge->BitBtn7, Qt::LeftButton);
            else
                Formerge->close();
        });
        OpenModalWindow(Formerge, Form1);
        QCOMPARE(Formerge, nullptr);
        QCOMPARE(Form1->ShockwaveFlash1->LoadCount() - before, introLoads);
        QCOMPARE(Form1->ShockwaveFlash1->Movie(), ProgramFiles::IntroMovie());
        QVERIFY(Form1->ShockwaveFlash1->IsPlaying());
    }
};

QTEST_MAIN(NavigationTest)
#include "tst_Navigation.moc"
