/*
 * Checks what a TADOQuery offers once it is opened. KeyedSelect is tested alone first: it rewrites
 * a plain select over one table so that the rowid comes along, and leaves other texts alone. The
 * remaining tests open sets on the sample rows and follow a statement through its parameters, its
 * fields and the conversion of their values to text and numbers. Errors are compared word for word
 * through ErrorMessage, so the wording is part of what is tested.
 */
#include <QtTest>

#include "platform/db/KeyedSelect.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

// What an opened record set holds: which texts can be written back, how
// parameters reach the statement, the fields and how their values read.
class TestQuery : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void keyedSelect_data();
    void keyedSelect();
    void readOnlyTexts_data();
    void readOnlyTexts();
    void parametersTakenLiterally_data();
    void parametersTakenLiterally();
    void textChangeForgetsParameters();
    void fieldsFollowTheResult();
    void reads_data();
    void reads();
    void readsWithoutCurrentRecord();

  private:
    // Made anew by init for each run, so the value that reads stores in 复读次数 does not reach the
    // next data row.
    std::unique_ptr<TestDatabase> db_;
};

void TestQuery::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->AddSampleRows();
}

void TestQuery::cleanup() {
    db_.reset();
}

void TestQuery::keyedSelect_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("table");  // empty: not rewritten
    QTest::addColumn<QString>("keyed");
    // The rowid goes in front of the star, and everything after the table name is carried over
    // unchanged, down to the trailing blank.
    QTest::newRow("settings row") << "select * from 表2 "
                                  << "表2"
                                  << "select rowid, * from 表2 ";
    QTest::newRow("where and order kept as written")
        << "select * from 表1 where 年级= 1 order by 编号"
        << "表1"
        << "select rowid, * from 表1 where 年级= 1 order by 编号";
    // Only the part up to the table name is normalised: case, tab, line break and leading blanks
    // vanish there, while the two blanks behind 表1 stay.
    QTest::newRow("any case, any blanks") << "  SELECT\t*\n FROM   表1  "
                                          << "表1"
                                          << "select rowid, * from 表1  ";
    // Quotes and brackets remain part of the table name, so it can be put into another statement
    // as it is, even with a blank inside.
    QTest::newRow("quoted table") << "select * from \"表 1\" where x=1"
                                  << "\"表 1\""
                                  << "select rowid, * from \"表 1\" where x=1";
    QTest::newRow("bracketed table") << "select * from [表1]"
                                     << "[表1]"
                                     << "select rowid, * from [表1]";
    // From here on Parse must return nothing: the texts name columns, draw on more than one table
    // or a sub-select, or are no select at all.
    QTest::newRow("column list") << "select 名称 from 表1"
                                 << ""
                                 << "";
    QTest::newRow("two tables") << "select * from 表1,表2"
                                << ""
                                << "";
    QTest::newRow("sub-select") << "select * from (select * from 表1)"
                                << ""
                                << "";
    QTest::newRow("not a select") << "update 表1 set 选中=0"
                                  << ""
                                  << "";
}

void TestQuery::keyedSelect() {
    QFETCH(QString, text);
    QFETCH(QString, table);
    const std::optional<KeyedSelect> keyed = KeyedSelect::Parse(text);
    // A mismatch ends the test function here, so the optional is read below only when it has a
    // value and one was expected.
    QCOMPARE(keyed.has_value(), !table.isEmpty());
    if (keyed) {
        QCOMPARE(keyed->Table(), table);
        QTEST(keyed->Text(), "keyed");
    }
}

// Each text opens and delivers its rows; the refusal comes with Edit. Reading must therefore not
// depend on the text being one that can be written back.
void TestQuery::readOnlyTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("column list") << "select 名称, 选中 from 表1" << 7;
    QTest::newRow("join") << "select * from 表1 join 表2 on 表1.年级=表2.年级档" << 2;
    // Starts exactly like a select that can be keyed. With a rowid added to the first half alone,
    // the halves would have 9 and 8 columns, which SQLite rejects, so the union has to be
    // recognised as such.
    QTest::newRow("union")
        << "select * from 表1 where 编号=1 union all select * from 表1 where 编号=2" << 2;
    QTest::newRow("aggregate") << "select count(*) as n from 表1" << 1;
}

void TestQuery::readOnlyTexts() {
    QFETCH(QString, text);
    auto set = db_->OpenSet(text);
    QTEST(set->RecordCount(), "count");
    // The set has a current record, so the error is about the text and not about an empty set.
    QCOMPARE(ErrorMessage([&] { set->Edit(); }),
             QStringLiteral("ADOQuery1: Cannot modify a read-only dataset"));
    QVERIFY(!set->Editing());
}

void TestQuery::parametersTakenLiterally_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
    // One statement compares whole names, the other looks for the value inside a name. instr knows
    // no wildcards, so each character of the value counts as itself.
    const QString equal = QStringLiteral("select * from 表1 where 名称=:name");
    const QString contains = QStringLiteral("select * from 表1 where instr(名称, :name) > 0");
    QTest::newRow("equal") << equal << ":name"
                           << "一" << QStringList{"一"};
    QTest::newRow("name without colon") << equal << "name"
                                        << "二" << QStringList{"二"};
    // Pasted between quotes into the text, this value would end the literal, add a condition that
    // is true for each row and turn the rest into a comment, listing all seven rows. Bound as a
    // parameter it is just a name that no row has.
    QTest::newRow("quote and comment") << equal << ":name"
                                       << "' or 1=1 --" << QStringList();
    QTest::newRow("quoted tautology") << equal << ":name"
                                      << "一' or '1'='1" << QStringList();
    QTest::newRow("empty text equals no name") << equal << ":name"
                                               << "" << QStringList();
    QTest::newRow("percent is no wildcard") << contains << ":name"
                                            << "%" << QStringList{"5%"};
    // As a LIKE pattern a_b would also match the sample name axb. Finding a_b alone shows the
    // underscore is compared literally.
    QTest::newRow("underscore is no wildcard") << contains << ":name"
                                               << "a_b" << QStringList{"a_b"};
    QTest::newRow("double quote") << contains << ":name"
                                  << "\"" << QStringList{"say\"hi\""};
    QTest::newRow("empty text is in every name")
        << contains << ":name"
        << "" << QStringList{"一", "二", "三", "5%", "a_b", "axb", "say\"hi\""};
}

void TestQuery::parametersTakenLiterally() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, value);
    TADOQuery set;
    set.SetConnectionString(db_->ConnectionText());
    set.SQL().Add(text);
    // The value has to follow the text, because a change of the text discards the values set so
    // far. The name works with or without its colon.
    set.SetParamValue(name, value);
    set.Open();
    QStringList found;
    for (set.First(); !set.Eof(); set.Next())
        found.append(set.FieldByName(QStringLiteral("名称"))->AsString());
    QTEST(found, "found");
    // All seven rows are still there, so no part of a value was run as a statement of its own.
    QCOMPARE(db_->Scalar(QStringLiteral("select count(*) from 表1")), QVariant(7LL));
}

void TestQuery::textChangeForgetsParameters() {
    TADOQuery set;
    set.SetConnectionString(db_->ConnectionText());
    set.SQL().Add(QStringLiteral("select * from 表1 where 名称=:name"));
    set.SetParamValue(QStringLiteral(":name"), QStringLiteral("一"));
    set.SQL().Clear();
    // The text is the same as before, yet the value for :name is gone: Clear alone forgets it,
    // without comparing old and new text. Open then reports the parameter by its number, starting
    // at 1.
    set.SQL().Add(QStringLiteral("select * from 表1 where 名称=:name"));
    QCOMPARE(ErrorMessage([&] { set.Open(); }), QStringLiteral("No value given for parameter 1"));
}

void TestQuery::fieldsFollowTheResult() {
    auto set = db_->OpenSet(QStringLiteral("select * from 表1  "));
    // Names and integer flags run in parallel, in the column order of 表1. The numeric columns are
    // 编号, 序号, 年级, 秒数 and 选中.
    const QStringList names{"编号", "序号", "名称", "文件名", "类别", "年级", "秒数", "选中"};
    const QList<bool> integer{true, true, false, false, false, true, true, true};
    QCOMPARE(set->FieldCount(), names.size());  // the rowid stays hidden
    for (int i = 0; i < set->FieldCount(); ++i) {
        QCOMPARE(set->Field(i)->FieldName(), names[i]);
        QCOMPARE(set->Field(i)->IsInteger(), integer[i]);
    }
    QCOMPARE(ErrorMessage([&] { set->FieldByName(QStringLiteral("年级档")); }),
             QStringLiteral("ADOQuery1: Field '年级档' not found"));

    // The same object is given another text. Its fields must be rebuilt from the new result, so
    // one remains of the eight.
    set->SQL().Clear();
    set->SQL().Add(QStringLiteral("select 名称 from 表1"));
    set->Open();
    QCOMPARE(set->FieldCount(), 1);
    QCOMPARE(set->FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("一"));
}

void TestQuery::reads_data() {
    QTest::addColumn<QString>("stored");  // value of 复读次数, as SQL
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("asString");
    // Numbers are kept as text here so that one column can hold either a result or an error
    // message.
    QTest::addColumn<QString>("asInteger");  // the number, or the error message
    QTest::addColumn<QString>("asUnsigned");
    const QString empty =
        QStringLiteral("Field '复读次数' is empty and cannot be converted to a number");
    const QString range =
        QStringLiteral("Value of field '复读次数' is out of the range of an integer");
    QTest::newRow("number") << "3" << QVariant(3LL) << "3"
                            << "3"
                            << "3";
    // The unsigned reading keeps the 32 bits and drops the sign: -2 + 4294967296 = 4294967294.
    QTest::newRow("negative") << "-2" << QVariant(-2LL) << "-2"
                              << "-2"
                              << "4294967294";
    QTest::newRow("empty") << "NULL" << QVariant() << "" << empty << empty;
    // SQLite stores text in an integer column when it cannot be converted. Value and AsString pass
    // it on, and only the numeric reads fail.
    QTest::newRow("text in an integer column")
        << "'ab'" << QVariant(QStringLiteral("ab")) << "ab"
        << "'ab' is not a valid integer value for field '复读次数'"
        << "'ab' is not a valid integer value for field '复读次数'";
    // 3000000000 is above the signed limit 2147483647 but below the unsigned limit 4294967295, so
    // AsInteger raises and AsUnsigned answers.
    QTest::newRow("beyond signed 32 bits")
        << "3000000000" << QVariant(3000000000LL) << "3000000000" << range << "3000000000";
}

void TestQuery::reads() {
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    // The value is joined on as SQL text, which is why the data rows write NULL bare and 'ab' with
    // its quotes.
    db_->Execute(QStringLiteral("update 表2 set 复读次数=") + stored);
    auto set = db_->OpenSet(QStringLiteral("select * from 表2 "), QStringLiteral("ADOQuery2"));
    const TField* field = set->FieldByName(QStringLiteral("复读次数"));
    QCOMPARE(field->Value(), value);
    QCOMPARE(field->IsNull(), value.isNull());
    // A comparison with a number raises nothing; an empty value equals neither 0 nor 1.
    QCOMPARE(field->Value() == QVariant(0) || field->Value() == QVariant(1), false);
    QTEST(field->AsString(), "asString");
    // Brings success and failure into one string. If AsInteger returns, its number is thrown as
    // the message; if it raises, its own error leaves first and the outer throw is never reached.
    QTEST(ErrorMessage([&] { throw EDatabaseError(QString::number(field->AsInteger())); }),
          "asInteger");
    QTEST(ErrorMessage([&] { throw EDatabaseError(QString::number(field->AsUnsigned())); }),
          "asUnsigned");
}

// The fields exist although no row matched. Text and Value then read as empty, while numeric reads
// raise an error rather than return a 0 that could pass for data.
void TestQuery::readsWithoutCurrentRecord() {
    auto set = db_->OpenSet(QStringLiteral("select * from 表1 where 年级=0 order by 编号"));
    const TField* field = set->FieldByName(QStringLiteral("名称"));
    QCOMPARE(field->AsString(), QString());
    QVERIFY(field->Value().isNull());
    // 名称 is a text column, yet the complaint is about the missing record: that is checked before
    // any conversion.
    QCOMPARE(ErrorMessage([&] { field->AsInteger(); }),
             QStringLiteral("Field '名称' cannot be read: the record set has no current record"));
    QCOMPARE(ErrorMessage([&] { set->FieldByName(QStringLiteral("编号"))->AsUnsigned(); }),
             QStringLiteral("Field '编号' cannot be read: the record set has no current record"));
}

QTEST_MAIN(TestQuery)
#include "tst_Query.moc"
