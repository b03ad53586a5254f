/*
 * Drives a record set through short strings of moves and compares where the cursor ends and how
 * its start and end flags stand. SetOf() opens the first few sample records, Apply() plays the
 * moves, and the data rows give the expected state; wrapAround() then builds the callers' endless
 * stepping on the two flags. The remaining tests cover a closed set: which calls it refuses, that
 * changing its text closes it, and that opening again runs the text anew. All tests share one
 * database filled once by initTestCase(), so a test that changes a row has to put it back.
 */
#include <QtTest>

#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

// The cursor of an open record set: where each move leaves it and its start
// and end flags, the callers' wrap-around built on those flags, and what
// closes a set.
class TestCursor : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void moves_data();
    void moves();
    void wrapAround_data();
    void wrapAround();
    void closedSetRefuses_data();
    void closedSetRefuses();
    void textChangeCloses_data();
    void textChangeCloses();
    void closeThenOpenRunsTextAgain();

  private:
    std::unique_ptr<TADOQuery> SetOf(int count);

    TestDatabase db_;
};

namespace {

// "F" first, "L" last, "N" next, "P" prior, "M<i>" a grid click on record i.
void Apply(TADOQuery& set, const QString& moves) {
    for (const QString& move : moves.split(u' ', Qt::SkipEmptyParts)) {
        switch (move.front().unicode()) {
            case 'F':
                set.First();
                break;
            case 'L':
                set.Last();
                break;
            case 'N':
                set.Next();
                break;
            case 'P':
                set.Prior();
                break;
            case 'M':
                // The digits after the letter are a position counted from 0: M2 goes to the third
                // record.
                set.MoveTo(move.mid(1).toInt());
                break;
            default:
                QFAIL(qPrintable(QStringLiteral("unknown move ") + move));
        }
    }
}

}  // namespace

void TestCursor::initTestCase() {
    db_.AddSampleRows();
}

// A count of 0 matches no record and gives an empty open set; with 3 the records are 1 to 3 in
// order, so position 0 holds 编号 1.
std::unique_ptr<TADOQuery> TestCursor::SetOf(int count) {
    return db_.OpenSet(QStringLiteral("select * from 表1 where 编号<=%1 order by 编号").arg(count));
}

void TestCursor::moves_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    // An empty set has both flags up and no position, and no move changes that.
    QTest::newRow("empty: opened") << 0 << "" << -1 << true << true;
    QTest::newRow("empty: next") << 0 << "N" << -1 << true << true;
    QTest::newRow("empty: prior") << 0 << "P" << -1 << true << true;
    QTest::newRow("empty: first") << 0 << "F" << -1 << true << true;
    QTest::newRow("empty: last") << 0 << "L" << -1 << true << true;
    QTest::newRow("one: opened") << 1 << "" << 0 << true << false;
    // Next cannot leave the last record: the cursor stays and the end flag goes up.
    QTest::newRow("one: next stays, sets end") << 1 << "N" << 0 << false << true;
    QTest::newRow("one: next twice") << 1 << "N N" << 0 << false << true;
    QTest::newRow("one: prior on start flag does nothing") << 1 << "P" << 0 << true << false;
    QTest::newRow("one: next then prior swaps flags") << 1 << "N P" << 0 << true << false;
    QTest::newRow("one: last") << 1 << "L" << 0 << false << true;
    QTest::newRow("one: last then first") << 1 << "L F" << 0 << true << false;
    QTest::newRow("three: opened") << 3 << "" << 0 << true << false;
    QTest::newRow("three: next clears start") << 3 << "N" << 1 << false << false;
    // Reaching the last record does not raise the end flag; it takes one more Next, as in the row
    // below.
    QTest::newRow("three: next to last keeps end clear") << 3 << "N N" << 2 << false << false;
    QTest::newRow("three: next past last") << 3 << "N N N" << 2 << false << true;
    QTest::newRow("three: next on end flag does nothing") << 3 << "N N N N" << 2 << false << true;
    QTest::newRow("three: last") << 3 << "L" << 2 << false << true;
    QTest::newRow("three: last then prior") << 3 << "L P" << 1 << false << false;
    // The cursor goes to 1 and back to 0; the third move finds nothing before it and raises the
    // start flag.
    QTest::newRow("three: prior back past first") << 3 << "N P P" << 0 << true << false;
    // A click takes both flags down, even on the record where the cursor stands already.
    QTest::newRow("three: click clears both flags") << 3 << "M0" << 0 << false << false;
    QTest::newRow("three: click on last, then next") << 3 << "M2 N" << 2 << false << true;
    QTest::newRow("three: click after end flag") << 3 << "L M1" << 1 << false << false;
}

void TestCursor::moves() {
    QFETCH(int, count);
    QFETCH(QString, moves);
    QFETCH(int, recNo);
    auto set = SetOf(count);
    Apply(*set, moves);
    QCOMPARE(set->RecNo(), recNo);
    QTEST(set->Bof(), "bof");
    QTEST(set->Eof(), "eof");
    // The fields read the record the cursor stands on (编号 = position + 1 here).
    const QVariant expected = recNo < 0 ? QVariant() : QVariant(qlonglong(recNo + 1));
    QCOMPARE(set->FieldByName(QStringLiteral("编号"))->Value(), expected);
}

void TestCursor::wrapAround_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>(
        "steps");  // 'n': next, then first on end; 'p': prior, then last on start
    QTest::addColumn<int>("recNo");
    QTest::newRow("next from the last wraps to the first") << 3 << "L"
                                                           << "n" << 0;
    QTest::newRow("and goes on from there") << 3 << "L"
                                            << "nn" << 1;
    QTest::newRow("next from the middle") << 3 << "N"
                                          << "n" << 2;
    // Positions 1 and 2, then the third Next raises the end flag and First goes back to 0.
    QTest::newRow("next all the way round") << 3 << ""
                                            << "nnn" << 0;
    // Opening leaves the start flag up, so Prior does nothing, the flag is still up and Last moves
    // to 2.
    QTest::newRow("prior right after opening wraps to the last") << 3 << ""
                                                                 << "p" << 2;
    // The click has taken the start flag down; Prior cannot move from 0 and raises it again, with
    // the same result.
    QTest::newRow("prior after a click on the first") << 3 << "M0"
                                                      << "p" << 2;
    QTest::newRow("prior from the middle") << 3 << "N N"
                                           << "p" << 1;
    // The first step wraps to 2, the next two reach 1 and 0. Arriving at 0 leaves the start flag
    // down, so there is no second wrap.
    QTest::newRow("prior all the way round") << 3 << ""
                                             << "ppp" << 0;
    QTest::newRow("one record: next stays") << 1 << ""
                                            << "nn" << 0;
    QTest::newRow("one record: prior stays") << 1 << ""
                                             << "pp" << 0;
    // First and Last on an empty set leave it without a position, so the wrap changes nothing.
    QTest::newRow("empty: next") << 0 << ""
                                 << "n" << -1;
    QTest::newRow("empty: prior") << 0 << ""
                                  << "p" << -1;
}

void TestCursor::wrapAround() {
    QFETCH(int, count);
    QFETCH(QString, moves);
    QFETCH(QString, steps);
    auto set = SetOf(count);
    Apply(*set, moves);
    for (const QChar step : steps) {
        if (step == u'n') {
            set->Next();
            if (set->Eof()) set->First();
        } else {
            set->Prior();
            if (set->Bof()) set->Last();
        }
    }
    QTEST(set->RecNo(), "recNo");
}

void TestCursor::closedSetRefuses_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("everOpened");
    for (const char* operation :
         {"First", "Last", "Next", "Prior", "MoveTo", "Edit", "Post", "FieldByName"})
        QTest::newRow(operation) << QString::fromLatin1(operation) << true;
    QTest::newRow("Next, never opened") << "Next" << false;
}

void TestCursor::closedSetRefuses() {
    QFETCH(QString, operation);
    QFETCH(bool, everOpened);
    auto set = SetOf(3);
    if (!everOpened) {
        set = std::make_unique<TADOQuery>();
        set->setObjectName(QStringLiteral("ADOQuery1"));
    }
    set->Close();
    // Each entry only stores a call; the one named by the row runs inside ErrorMessage(), which
    // gives back the text of its refusal.
    const std::map<QString, std::function<void()>> operations{
        {"First", [&] { set->First(); }},
        {"Last", [&] { set->Last(); }},
        {"Next", [&] { set->Next(); }},
        {"Prior", [&] { set->Prior(); }},
        {"MoveTo", [&] { set->MoveTo(0); }},
        {"Edit", [&] { set->Edit(); }},
        {"Post", [&] { set->Post(); }},
        {"FieldByName", [&] { set->FieldByName(QStringLiteral("编号")); }},
    };
    QCOMPARE(ErrorMessage(operations.at(operation)),
             QStringLiteral("ADOQuery1: Cannot perform this operation on a closed dataset"));
    // Asking for the count is allowed on a closed set and gives 0.
    QCOMPARE(set->RecordCount(), 0);
}

void TestCursor::textChangeCloses_data() {
    QTest::addColumn<bool>("clear");
    QTest::newRow("clearing the lines") << true;
    QTest::newRow("adding a line") << false;
}

void TestCursor::textChangeCloses() {
    QFETCH(bool, clear);
    auto set = SetOf(3);
    TField* field = set->FieldByName(QStringLiteral("名称"));
    // The spy starts after the opening, so it counts the signal of the change alone.
    QSignalSpy changed(set.get(), &TADOQuery::contentsChanged);
    if (clear)
        set->SQL().Clear();
    else
        set->SQL().Add(QStringLiteral("order by 编号 desc"));
    QVERIFY(!set->Active());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(set->RecordCount(), 0);
    QCOMPARE(set->FieldCount(), 0);
    // A field fetched before stays usable and reads as having no record.
    QCOMPARE(field->AsString(), QString());
    QVERIFY(field->Value().isNull());
}

void TestCursor::closeThenOpenRunsTextAgain() {
    auto set = db_.OpenSet(QStringLiteral("select * from 表1 where 选中=1 "));
    // Moves off record 0, so that a position of 0 after reopening shows a fresh start.
    set->Next();
    QCOMPARE(set->RecordCount(), 2);
    TField* name = set->FieldByName(QStringLiteral("名称"));
    db_.Execute(QStringLiteral("update 表1 set 选中=1 where 编号=2"));
    // The open set keeps the result it read; the row changed in the file shows only after Close()
    // and Open().
    QCOMPARE(set->RecordCount(), 2);

    set->Close();
    set->Open();
    QCOMPARE(set->RecordCount(), 3);
    QCOMPARE(set->RecNo(), 0);
    QVERIFY(set->Bof());
    // The same field object follows the new result.
    QCOMPARE(name->AsString(), QStringLiteral("一"));
    // Callers may keep a field pointer over a reopening, as it stays the same object.
    QCOMPARE(name, set->FieldByName(QStringLiteral("名称")));
    // Puts the row back for the tests that share this database.
    db_.Execute(QStringLiteral("update 表1 set 选中=0 where 编号=2"));
}

QTEST_MAIN(TestCursor)
#include "tst_Cursor.moc"
