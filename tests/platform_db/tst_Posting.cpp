/*
 * Checks how an edit travels from the fields of a TADOQuery to the database row. A test opens a
 * set through db_, calls Edit, changes fields, then posts or leaves the record, and compares what
 * the set holds with what a fresh query finds in the table. init builds a new database before each
 * test and each data row, so expected values start from the same sample rows: 次数 is 5 and 复读次数 is
 * 3 in 表2, and 表1 has five rows with 选中=0 and two with 选中=1.
 */
#include <QtTest>

#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

// Editing and posting: what reaches the file and when, conversions into
// integer columns, failed posts, and what other record sets see.
class TestPosting : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void postWritesAtOnce();
    void integerText_data();
    void integerText();
    void postWritesOnlyChangedFields();
    void failedPostLeavesFileUnchanged();
    void postOfVanishedRowFails();
    void changeWithoutEditRefused_data();
    void changeWithoutEditRefused();
    void editOnEmptySetRefused();
    void postedRecordStaysInSet();
    void leavingEditedRecord_data();
    void leavingEditedRecord();
    void otherSetSeesPostAfterRefresh_data();
    void otherSetSeesPostAfterRefresh();

  private:
    std::unique_ptr<TADOQuery> SettingsRow() const;
    QVariant Stored(const QString& column) const;

    // Rebuilt by init for each run. The sets are locals of the test functions, so they are gone
    // before cleanup drops the database they were opened from.
    std::unique_ptr<TestDatabase> db_;
};

void TestPosting::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->AddSampleRows();
}

void TestPosting::cleanup() {
    db_.reset();
}

// The name given here is the prefix of the error texts expected below, so changing it breaks those
// comparisons.
std::unique_ptr<TADOQuery> TestPosting::SettingsRow() const {
    return db_->OpenSet(QStringLiteral("select * from 表2 "), QStringLiteral("ADOQuery2"));
}

// Asks the table rather than the set under test, so a value still pending in the set is not taken
// for a saved one. The column goes in with arg because an SQL parameter can stand for a value but
// not for a column name.
QVariant TestPosting::Stored(const QString& column) const {
    return db_->Scalar(QStringLiteral("select %1 from 表2").arg(column));
}

void TestPosting::postWritesAtOnce() {
    auto set = SettingsRow();
    // Spying starts before Edit, so the count of one at the end covers the whole sequence: Edit,
    // the field change and Post raise a single signal between them.
    QSignalSpy changed(set.get(), &TADOQuery::contentsChanged);
    set->Edit();
    set->FieldByName(QStringLiteral("次数"))->SetAsInteger(6);
    // Between the change and Post the 6 exists in the set alone; the table still answers 5.
    QCOMPARE(Stored(QStringLiteral("次数")), QVariant(5LL));
    set->Post();
    QCOMPARE(Stored(QStringLiteral("次数")), QVariant(6LL));
    QCOMPARE(set->FieldByName(QStringLiteral("次数"))->AsInteger(), 6);
    QVERIFY(!set->Editing());
    QCOMPARE(changed.count(), 1);
}

void TestPosting::integerText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("stored");  // null: refused
    QTest::newRow("digits") << "7" << QVariant(7LL);
    QTest::newRow("plus sign") << "+7" << QVariant(7LL);
    QTest::newRow("minus sign") << "-7" << QVariant(-7LL);
    QTest::newRow("leading zeros") << "007" << QVariant(7LL);
    // The limits are those of a signed 32-bit integer. This row and the next sit exactly on them,
    // the last two rows lie one beyond.
    QTest::newRow("largest") << "2147483647" << QVariant(2147483647LL);
    QTest::newRow("smallest") << "-2147483648" << QVariant(-2147483648LL);
    // A refused text is refused as a whole: "1." and "1e3" do not pass as 1, and blanks are not
    // trimmed off.
    QTest::newRow("letters") << "ab" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("trailing point") << "1." << QVariant();
    QTest::newRow("leading blank") << " 1" << QVariant();
    QTest::newRow("trailing blank") << "1 " << QVariant();
    QTest::newRow("sign alone") << "-" << QVariant();
    QTest::newRow("exponent") << "1e3" << QVariant();
    QTest::newRow("hexadecimal") << "0x10" << QVariant();
    QTest::newRow("full-width digit") << "７" << QVariant();
    QTest::newRow("above 32 bits") << "2147483648" << QVariant();
    QTest::newRow("below 32 bits") << "-2147483649" << QVariant();
}

void TestPosting::integerText() {
    QFETCH(QString, text);
    QFETCH(QVariant, stored);
    auto set = SettingsRow();
    TField* field = set->FieldByName(QStringLiteral("复读次数"));
    set->Edit();
    // For an accepted text the message is not compared. A wrong refusal still shows after the
    // post, because the column would then keep its 3 instead of the expected number.
    const QString message = ErrorMessage([&] { field->SetAsString(text); });
    if (stored.isNull()) {
        QCOMPARE(message, QStringLiteral("Invalid value for field '复读次数'"));
        // The field still reads the sample value, neither 0 nor the leading digits of the refused
        // text.
        QCOMPARE(field->AsInteger(), 3);
        QVERIFY(set->Editing());
        // The set stays in editing: the next change and post go through.
        set->Edit();
        field->SetAsString(QStringLiteral("5"));
        // Replacing the expectation lets refused and accepted texts share the closing checks.
        stored = QVariant(5LL);
    }
    set->Post();
    QCOMPARE(Stored(QStringLiteral("复读次数")), stored);
    QCOMPARE(field->Value(), stored);
}

void TestPosting::postWritesOnlyChangedFields() {
    auto set = SettingsRow();
    // Runs after the set was opened, so the set still holds the old 3 for 复读次数. A post that wrote
    // all fields back would overwrite this 8 with that 3.
    db_->Execute(QStringLiteral("update 表2 set 复读次数=8"));
    set->Edit();
    set->FieldByName(QStringLiteral("次数"))->SetAsInteger(6);
    set->Post();
    QCOMPARE(Stored(QStringLiteral("次数")), QVariant(6LL));
    QCOMPARE(Stored(QStringLiteral("复读次数")), QVariant(8LL));
}

void TestPosting::failedPostLeavesFileUnchanged() {
    // The trigger gives a failure that depends on the data: 999 is refused by the database itself,
    // any other 次数 passes. The same edit can therefore fail first and succeed after a correction.
    db_->Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 表2 WHEN NEW.次数 = 999 "
                       "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END"));
    auto set = SettingsRow();
    set->Edit();
    set->FieldByName(QStringLiteral("复读次数"))->SetAsInteger(9);
    set->FieldByName(QStringLiteral("次数"))->SetAsInteger(999);
    QCOMPARE(ErrorMessage([&] { set->Post(); }),
             QStringLiteral("ADOQuery2: post to 表2 (SQLITE_CONSTRAINT): refused by trigger"));
    // Both fields belong to one post, so the refusal of 次数 must also keep the 9 for 复读次数 out of
    // the table.
    QCOMPARE(Stored(QStringLiteral("复读次数")), QVariant(3LL));
    QCOMPARE(Stored(QStringLiteral("次数")), QVariant(5LL));
    QVERIFY(set->Editing());
    QCOMPARE(set->FieldByName(QStringLiteral("复读次数"))->AsInteger(), 9);

    // Only the offending field is corrected. The 9 entered before the failed post is still pending
    // and is written along with the 6.
    set->FieldByName(QStringLiteral("次数"))->SetAsInteger(6);
    set->Post();
    QCOMPARE(Stored(QStringLiteral("复读次数")), QVariant(9LL));
    QCOMPARE(Stored(QStringLiteral("次数")), QVariant(6LL));
}

void TestPosting::postOfVanishedRowFails() {
    auto set = SettingsRow();
    // The row is deleted behind the set's back. Edit and the field change still work on the record
    // the set holds; the loss comes to light in Post, which finds no row to update.
    db_->Execute(QStringLiteral("delete from 表2"));
    set->Edit();
    set->FieldByName(QStringLiteral("次数"))->SetAsInteger(6);
    QCOMPARE(ErrorMessage([&] { set->Post(); }),
             QStringLiteral("ADOQuery2: Row cannot be located for updating. Some values may have "
                            "been changed since it "
                            "was last read."));
    QVERIFY(set->Editing());
    // The failed post must not bring the row back by inserting it.
    QCOMPARE(db_->Scalar(QStringLiteral("select count(*) from 表2")), QVariant(0LL));
}

void TestPosting::changeWithoutEditRefused_data() {
    // Index into the array of changes in the test function; the two lists must keep the same
    // order.
    QTest::addColumn<int>("change");
    QTest::newRow("post") << 0;
    QTest::newRow("set as text") << 1;
    QTest::newRow("set as integer") << 2;
    QTest::newRow("set after a post") << 3;
}

void TestPosting::changeWithoutEditRefused() {
    QFETCH(int, change);
    auto set = SettingsRow();
    TField* field = set->FieldByName(QStringLiteral("次数"));
    const std::function<void()> changes[] = {
        [&] { set->Post(); },
        [&] { field->SetAsString(QStringLiteral("6")); },
        [&] { field->SetAsInteger(6); },
        [&] {
            // Edit followed by Post with nothing changed raises no error but ends the editing, so
            // the assignment after it is refused like one made without Edit.
            set->Edit();
            set->Post();
            field->SetAsInteger(6);
        },
    };
    QCOMPARE(ErrorMessage(changes[change]),
             QStringLiteral("ADOQuery2: Dataset not in edit or insert mode"));
    // The refusal comes before the value is taken: field and table both keep 5, not the 6 that was
    // offered.
    QCOMPARE(field->AsInteger(), 5);
    QCOMPARE(Stored(QStringLiteral("次数")), QVariant(5LL));
}

// No sample row has 年级=0, so the set opens with no record to edit. Opened without a name, it
// reports itself as ADOQuery1.
void TestPosting::editOnEmptySetRefused() {
    auto set = db_->OpenSet(QStringLiteral("select * from 表1 where 年级=0 order by 编号"));
    QCOMPARE(ErrorMessage([&] { set->Edit(); }),
             QStringLiteral("ADOQuery1: Cannot perform this operation on an empty dataset"));
    QVERIFY(!set->Editing());
}

void TestPosting::postedRecordStaysInSet() {
    auto set = db_->OpenSet(QStringLiteral("select * from 表1 where 选中=1 "));
    QCOMPARE(set->RecordCount(), 2);
    set->Edit();
    // The changed column is the one the where clause tests, so once posted the record no longer
    // matches the set's own text.
    set->FieldByName(QStringLiteral("选中"))->SetAsString(QStringLiteral("0"));
    set->Post();
    QCOMPARE(set->RecordCount(), 2);
    QCOMPARE(set->RecNo(), 0);
    QCOMPARE(set->FieldByName(QStringLiteral("选中"))->AsInteger(), 0);
    // Column 7, counted from zero, is 选中. The text "0" assigned above is read back as the number
    // 0.
    QCOMPARE(set->CellValue(0, 7), QVariant(0LL));

    // Membership is decided when the statement runs. Reopening drops the changed record and leaves
    // one of the two, 三.
    set->Close();
    set->Open();
    QCOMPARE(set->RecordCount(), 1);
    QCOMPARE(set->FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("三"));
}

// Moving to another record saves a pending edit, while replacing the statement text or cancelling
// discards it. The number is the 选中 expected in the table afterwards.
void TestPosting::leavingEditedRecord_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<qlonglong>("stored");
    QTest::newRow("next posts it") << "next" << 1LL;
    QTest::newRow("a grid click posts it") << "click" << 1LL;
    QTest::newRow("a text change drops it") << "text" << 0LL;
    QTest::newRow("cancel drops it") << "cancel" << 0LL;
}

void TestPosting::leavingEditedRecord() {
    QFETCH(QString, how);
    // The first row with 选中=0 is 编号 2, the row the closing query looks up.
    auto set = db_->OpenSet(QStringLiteral("select * from 表1 where 选中=0"));
    set->Edit();
    set->FieldByName(QStringLiteral("选中"))->SetAsInteger(1);
    if (how == u"next")
        set->Next();
    else if (how == u"click")
        set->MoveTo(2);
    else if (how == u"text")
        set->SQL().Clear();
    else
        set->Cancel();
    QVERIFY(!set->Editing());
    // Asked by 编号 and not through the set, which by now may stand on another record or have lost
    // its text.
    QTEST(db_->Scalar(QStringLiteral("select 选中 from 表1 where 编号=2")).toLongLong(), "stored");
}

void TestPosting::otherSetSeesPostAfterRefresh_data() {
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<int>("count");
    QTest::newRow("not refreshed: still the old rows") << "none" << 5;
    QTest::newRow("text run again") << "rerun" << 4;
    QTest::newRow("closed and opened") << "reopen" << 4;
}

// Two sets overlap on one row. One posts a change that takes the row out of the other's selection,
// and the other is then left alone or refreshed in one of two ways.
void TestPosting::otherSetSeesPostAfterRefresh() {
    QFETCH(QString, refresh);
    auto all = db_->OpenSet(QStringLiteral("select * from 表1  "), QStringLiteral("ADOQuery3"));
    const QString unselectedText = QStringLiteral("select * from 表1 where 选中=0");
    auto unselected = db_->OpenSet(unselectedText);
    // The second row, 二, is the first one listed in unselected. Setting its 选中 to 1 brings the
    // matching rows from 5 down to 4.
    all->Next();
    all->Edit();
    all->FieldByName(QStringLiteral("选中"))->SetAsInteger(1);
    all->Post();
    if (refresh == u"rerun") {
        unselected->SQL().Clear();
        unselected->SQL().Add(unselectedText);
        unselected->Open();
    } else if (refresh == u"reopen") {
        unselected->Close();
        unselected->Open();
    }
    QTEST(unselected->RecordCount(), "count");
    // Reads the record unselected stands on, its first. It is 二 as long as the old rows are kept
    // and another name once the statement has run again.
    const bool stillListed = unselected->FieldByName(QStringLiteral("名称"))->AsString() == u"二";
    QCOMPARE(stillListed, refresh == u"none");
}

// The class is declared in this source file, so its moc output has to be included after it;
// without that the meta-object is undefined at link time.
QTEST_MAIN(TestPosting)
#include "tst_Posting.moc"
