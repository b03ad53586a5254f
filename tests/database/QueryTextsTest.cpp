#include <QtTest>

#include "database/QueryTexts.h"

// The texts the windows re-query with, written out here a second time on
// purpose: the engine runs them as given, so a changed blank is a changed
// query, and a test that read the program's own constants would follow the
// change instead of catching it.
class QueryTextsTest : public QObject {
    Q_OBJECT
  private slots:
    void eachTextIsExactlyAsWritten_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("written");
        QTest::newRow("settings row") << query::kSettingsRow << "select * from 表2 ";
        QTest::newRow("every character") << query::kEveryCharacter << "select * from 表1  ";
        QTest::newRow("every character by number")
            << query::kEveryCharacterByNumber << "select * from 表1  order by 编号";
        QTest::newRow("selected") << query::kSelected << "select * from 表1 where 选中=1 ";
        QTest::newRow("selected by number")
            << query::kSelectedByNumber << "select * from 表1 where 选中=1 order by 编号";
        QTest::newRow("not selected, on opening")
            << query::kNotSelectedOnOpening << "select * from 表1 where 选中=0";
        QTest::newRow("not selected") << query::kNotSelected << "select * from 表1 where 选中=0 ";
        QTest::newRow("grade in effect 1")
            << query::GradeInEffect(1) << "select * from 表1 where 年级=1 order by 编号";
        QTest::newRow("grade in effect 6")
            << query::GradeInEffect(6) << "select * from 表1 where 年级=6 order by 编号";
        QTest::newRow("grade in effect 0")
            << query::GradeInEffect(0) << "select * from 表1 where 年级=0 order by 编号";
        QTest::newRow("grade in effect negative")
            << query::GradeInEffect(-3) << "select * from 表1 where 年级=-3 order by 编号";
        QTest::newRow("grade in effect two digits")
            << query::GradeInEffect(12) << "select * from 表1 where 年级=12 order by 编号";
        QTest::newRow("grade chosen 1")
            << query::kChosenGrade[0] << "select * from 表1 where 年级= 1 order by 编号";
        QTest::newRow("grade chosen 2")
            << query::kChosenGrade[1] << "select * from 表1 where 年级= 2 order by 编号";
        QTest::newRow("grade chosen 3")
            << query::kChosenGrade[2] << "select * from 表1 where 年级= 3 order by 编号";
        QTest::newRow("grade chosen 4")
            << query::kChosenGrade[3] << "select * from 表1 where 年级= 4 order by 编号";
        QTest::newRow("grade chosen 5")
            << query::kChosenGrade[4] << "select * from 表1 where 年级= 5 order by 编号";
        QTest::newRow("grade chosen 6")
            << query::kChosenGrade[5] << "select * from 表1 where 年级= 6 order by 编号";
    }
    void eachTextIsExactlyAsWritten() {
        QFETCH(QString, program);
        QFETCH(QString, written);
        // Brackets make a trailing or doubled blank visible in a failure.
        QCOMPARE(u'[' + program + u']', u'[' + written + u']');
    }
};

QTEST_MAIN(QueryTextsTest)
#include "QueryTextsTest.moc"
