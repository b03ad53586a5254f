#include <QtTest>

#include "app/Unit1.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TDBGrid.h"
#include "platform/db/TDataSource.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TPanel.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "tests/player/LearningWindowFixture.h"

namespace {

QPushButton* Button(const QString& name) {
    const QMap<QString, QPushButton*> buttons = {
        {"BitBtn1", Formerge->BitBtn1},   {"BitBtn2", Formerge->BitBtn2},
        {"BitBtn4", Formerge->BitBtn4},   {"BitBtn5", Formerge->BitBtn5},
        {"BitBtn6", Formerge->BitBtn6},   {"BitBtn7", Formerge->BitBtn7},
        {"BitBtn8", Formerge->BitBtn8},   {"BitBtn9", Formerge->BitBtn9},
        {"BitBtn10", Formerge->BitBtn10}, {"BitBtn11", Formerge->BitBtn11},
        {"BitBtn13", Formerge->BitBtn13},
    };
    return buttons.value(name);
}

QString NameOf(const QWidget* widget) {
    for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7",
                             "BitBtn8", "BitBtn9", "BitBtn10", "BitBtn11", "BitBtn13"})
        if (Button(QLatin1String(name)) == widget) return QLatin1String(name);
    if (widget == Formerge->ShockwaveFlash1) return QStringLiteral("ShockwaveFlash1");
    if (widget == Formerge->BitBtn3) return QStringLiteral("BitBtn3");
    if (widget == Formerge->DBGrid1) return QStringLiteral("DBGrid1");
    return widget ? widget->metaObject()->className() : QStringLiteral("none");
}

}  // namespace

class LearningWindowDesignTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<LearningWindowFixture> fixture_;

  private slots:
    void init() {
        ResetWorkingSettings();
        RangeLevel = 1;
        fixture_ = std::make_unique<LearningWindowFixture>(
            LearningWindowFixture::Characters({"一", "二", "三", "四"}));
    }
    void cleanup() { fixture_.reset(); }

    void startsInItsDesignState() {
        fixture_->MakeLearningWindow();
        QVERIFY(Formerge->windowTitle().startsWith(QStringLiteral("识字 ")));
        QVERIFY(!Formerge->Timer1->Enabled());
        QCOMPARE(Formerge->Timer1->Interval(), 35000);
        QVERIFY(!Formerge->BitBtn3->isHidden());
        QCOMPARE(Formerge->BitBtn3->text(),
                 QStringLiteral("单击屏幕空白处或者双击[名称列表]中的汉字开始学习"));
        QCOMPARE(Formerge->BitBtn3->geometry(), QRect(9, 10, 397, 37));
        QVERIFY(Formerge->DBGrid1->isHidden());
        QCOMPARE(Formerge->DBGrid1->geometry(), QRect(11, 219, 150, 425));
        QCOMPARE(Formerge->DBGrid1->DataSource(), DataModule6->DataSource1);
        QCOMPARE(Formerge->DBGrid1->toolTip(), QStringLiteral("双击表中的字进行播放"));
        QCOMPARE(Formerge->ActiveControl(), Formerge->BitBtn9);
    }

    void listShowsThreeColumnsOfTheLearningSet() {
        fixture_->MakeLearningWindow();
        const std::vector<TColumn>& columns = Formerge->DBGrid1->Columns();
        QCOMPARE(columns.size(), size_t(3));
        QCOMPARE(columns[0].fieldName, QStringLiteral("序号"));
        QCOMPARE(columns[0].width, 30);  // three digits need one pixel more than 29
        QCOMPARE(columns[1].fieldName, QStringLiteral("名称"));
        QCOMPARE(columns[1].width, 29);
        QCOMPARE(columns[2].fieldName, QStringLiteral("年级"));
        QCOMPARE(columns[2].width, 28);
    }

    void stageAndBarSitAtTheirPlaces() {
        fixture_->OpenWindow();
        QVERIFY(Formerge->isMaximized());
        QCOMPARE(Formerge->Panel2->geometry(), QRect(10, 3, 1006, 654));
        QCOMPARE(Formerge->Panel1->geometry(), QRect(11, 659, 1003, 48));
        // The player fills the stage inside its bevels, behind the hint and the list.
        QCOMPARE(Formerge->ShockwaveFlash1->geometry(), Formerge->Panel2->contentsRect());
        QCOMPARE(Formerge->ShockwaveFlash1->cursor().shape(), Qt::PointingHandCursor);
        Formerge->BitBtn8Click(Formerge->BitBtn8);
        QCOMPARE(Formerge->Panel2->childAt(20, 20), Formerge->BitBtn3);
        Formerge->DBGrid1->show();
        QVERIFY(Formerge->DBGrid1->isAncestorOf(Formerge->Panel2->childAt(60, 400)));
        QCOMPARE(Formerge->Image1->geometry(), Formerge->Panel1->contentsRect());
        QVERIFY(!Formerge->Image1->Picture().isNull());
    }

    // Hidden buttons are covered by a later one at the same place: what the
    // user sees (and clicks) at each place is the front button.
    void buttonsSitAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("seen");
        QTest::newRow("BitBtn2") << "BitBtn2" << 726 << 75 << "停止1"
                                 << "BitBtn13";
        QTest::newRow("BitBtn4") << "BitBtn4" << 24 << 105 << "显示名称列表"
                                 << "BitBtn4";
        QTest::newRow("BitBtn1") << "BitBtn1" << 375 << 75 << "上一个1"
                                 << "BitBtn10";
        QTest::newRow("BitBtn5") << "BitBtn5" << 550 << 75 << "下一个1"
                                 << "BitBtn9";
        QTest::newRow("BitBtn6") << "BitBtn6" << 199 << 75 << "重复"
                                 << "BitBtn11";
        QTest::newRow("BitBtn7") << "BitBtn7" << 902 << 75 << "退出"
                                 << "BitBtn7";
        QTest::newRow("BitBtn8") << "BitBtn8" << 726 << 75 << "停止"
                                 << "BitBtn13";
        QTest::newRow("BitBtn9") << "BitBtn9" << 550 << 75 << "下一个"
                                 << "BitBtn9";
        QTest::newRow("BitBtn10") << "BitBtn10" << 375 << 77 << "上一个"
                                  << "BitBtn10";
        QTest::newRow("BitBtn11") << "BitBtn11" << 197 << 77 << "高级设置"
                                  << "BitBtn11";
        QTest::newRow("BitBtn13") << "BitBtn13" << 726 << 75 << "暂停自动"
                                  << "BitBtn13";
    }
    void buttonsSitAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(QString, caption);
        QFETCH(QString, seen);
        fixture_->OpenWindow();
        QPushButton* button = Button(name);
        QCOMPARE(button->geometry(), QRect(left, 11, width, 29));
        QCOMPARE(button->text(), caption);
        QVERIFY(button->isVisible());
        QCOMPARE(NameOf(Formerge->Panel1->childAt(button->geometry().center())), seen);
    }

    void tabRunsThroughEveryButtonInItsOrder() {
        fixture_->OpenWindow();
        Formerge->BitBtn2->setFocus(Qt::TabFocusReason);
        QStringList order{NameOf(QApplication::focusWidget())};
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(NameOf(QApplication::focusWidget()));
        }
        QCOMPARE(order,
                 QStringList({"BitBtn2", "BitBtn4", "BitBtn1", "BitBtn5", "BitBtn6", "BitBtn7",
                              "BitBtn8", "BitBtn9", "BitBtn10", "BitBtn11", "BitBtn13"}));
    }

    // The covered buttons cannot be clicked, but the keyboard reaches them.
    void hiddenButtonsActFromTheKeyboard_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("movie");
        QTest::newRow("BitBtn5 by space: next") << "BitBtn5" << int(Qt::Key_Space) << "二"
                                                << "m2";
        QTest::newRow("BitBtn1 by enter: previous, wrapping")
            << "BitBtn1" << int(Qt::Key_Return) << "四"
            << "m4";
        QTest::newRow("BitBtn8 by space: stop") << "BitBtn8" << int(Qt::Key_Space) << "一"
                                                << "NULL";
        QTest::newRow("BitBtn2 by enter: stop") << "BitBtn2" << int(Qt::Key_Return) << "一"
                                                << "NULL";
        QTest::newRow("BitBtn6 by space: nothing") << "BitBtn6" << int(Qt::Key_Space) << "一"
                                                   << "m1";
    }
    void hiddenButtonsActFromTheKeyboard() {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(QString, current);
        QFETCH(QString, movie);
        fixture_->OpenWindow();
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m1"));
        Button(name)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Button(name), Qt::Key(key));
        QCOMPARE(LearningWindowFixture::CurrentName(), current);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), movie);
    }

    // The instance made at start-up comes before the data module.
    void canBeMadeBeforeTheDataModule() {
        QCOMPARE(Formerge->DBGrid1->DataSource(), nullptr);
        QVERIFY(Formerge->isHidden());
    }
};

QTEST_MAIN(LearningWindowDesignTest)
#include "tst_LearningWindowDesign.moc"
