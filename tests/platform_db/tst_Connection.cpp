/*
 * Checks how a connection text is taken apart and written, and what a record set does when it
 * opens on such a text. init() makes a new database for each test and each data row, so nothing
 * one of them leaves behind reaches the next. The failing openings share one body: a row picks a
 * Target, TargetPath() and TargetConnectionText() turn it into a file and a text, and
 * openFailures() compares the message. The last tests change the text of open, closed and failed
 * sets and expect the old state kept or the new text used.
 */
#include <QFile>
#include <QtTest>

#include "platform/db/ConnectionString.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

// Opening a record set on a file named by a connection text: the parsing,
// every way the opening can fail, and when a new text is taken.
class TestConnection : public QObject {
    Q_OBJECT

    enum Target { Good, WrongPassword, MissingFile, NotADatabase, EmptyFile, NoDataSource };

  private slots:
    void init();
    void cleanup();
    void parse_data();
    void parse();
    void quotedValuesComeBackExactly_data();
    void quotedValuesComeBackExactly();
    void unclosedQuoteIsRefusedWithoutRepeatingTheText();
    void openFailures_data();
    void openFailures();
    void sameTextWhileOpenChangesNothing();
    void differentTextWhileOpenIsRefused();
    void differentTextWhileClosedSwitchesFile();
    void setRecoversAfterFailedOpen();
    void passwordInAPathIsMasked();

  private:
    QString TargetPath(Target target) const;
    QString TargetConnectionText(Target target) const;

    std::unique_ptr<TestDatabase> db_;
};

void TestConnection::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->AddSampleRows();
}

void TestConnection::cleanup() {
    db_.reset();
}

void TestConnection::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dataSource");
    QTest::addColumn<QString>("password");
    QTest::newRow("run-time form")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/app//data0;"
           "Persist Security Info=False;Jet OLEDB:Database Password=abc123"
        << "/opt/app//data0"
        << "abc123";
    // Keys match without regard to case, and blanks around key and value are cut off.
    QTest::newRow("keys in any case, blanks around")
        << " data source = /a/data0 ; JET OLEDB:DATABASE PASSWORD = pw "
        << "/a/data0"
        << "pw";
    QTest::newRow("provider ignored, order free")
        << "Jet OLEDB:Database Password=x;Provider=Other;Data Source=/b"
        << "/b"
        << "x";
    // Within quotes ; and = lose their meaning, so they neither end the value nor start a new
    // setting.
    QTest::newRow("quoted value keeps ';' and '='")
        << "Data Source='/c;d/data0';Jet OLEDB:Database Password=\"p;w=1\""
        << "/c;d/data0"
        << "p;w=1";
    // Quotes enclose a value only when it starts with one; this one starts with a slash.
    QTest::newRow("quotes inside a bare value are kept")
        << "Data Source=/bob's \"files\"//data0;Jet OLEDB:Database Password=pw"
        << "/bob's \"files\"//data0"
        << "pw";
    // A doubled enclosing quote stands for one: 'it''s' reads as it's, while the other kind of
    // quote needs no doubling.
    QTest::newRow("doubled enclosing quote, blanks around quotes")
        << "Data Source = 'it''s;\"here\"' ; Jet OLEDB:Database Password=\"a\"\"b\""
        << "it's;\"here\""
        << "a\"b";
    // Both Persist and the empty piece between the two semicolons are passed over without an
    // error.
    QTest::newRow("setting without '=' is skipped")
        << "Persist;Data Source=/e/data0;;Jet OLEDB:Database Password=pw"
        << "/e/data0"
        << "pw";
    QTest::newRow("no password") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/data0"
                                 << "/d/data0"
                                 << "";
    // Parse() accepts a text without a data source and gives an empty one; the refusal comes when
    // a set opens on it.
    QTest::newRow("no data source")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=pw"
        << ""
        << "pw";
    QTest::newRow("empty text") << ""
                                << ""
                                << "";
}

void TestConnection::parse() {
    QFETCH(QString, text);
    const ConnectionString parsed = ConnectionString::Parse(text);
    QTEST(parsed.DataSource(), "dataSource");
    QTEST(parsed.Password(), "password");
}

// The writing rule is pinned row by row, and every value must survive the
// round trip between two other settings whatever it holds.
void TestConnection::quotedValuesComeBackExactly_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain path") << "/opt/app//data0"
                                << "/opt/app//data0";
    QTest::newRow("equals sign") << "/a=b//data0"
                                 << "/a=b//data0";
    QTest::newRow("blanks inside") << "/my files//data0"
                                   << "/my files//data0";
    QTest::newRow("CJK") << "/home/识字//data0"
                         << "/home/识字//data0";
    // A semicolon would end a bare value, so the value is put in double quotes.
    QTest::newRow("semicolon") << "/a;b//data0"
                               << "\"/a;b//data0\"";
    QTest::newRow("single quote") << "/it's 识字//data0"
                                  << "\"/it's 识字//data0\"";
    // A value holding double quotes is enclosed in single ones instead.
    QTest::newRow("double quote") << "/say \"hi\"//data0"
                                  << "'/say \"hi\"//data0'";
    // With both kinds inside, the single quote encloses and its own kind is doubled: it's becomes
    // it''s.
    QTest::newRow("both quotes and ;") << "/it's \"a\";b//data0"
                                       << "'/it''s \"a\";b//data0'";
    // Reading cuts outer blanks off a bare value, so this row and the next need quotes where
    // blanks inside do not.
    QTest::newRow("trailing blank") << "/dir/data0 "
                                    << "\"/dir/data0 \"";
    QTest::newRow("leading blank") << " /dir/data0"
                                   << "\" /dir/data0\"";
    // The value's three characters become seven: an enclosing quote, a doubled one, the double
    // quote, a doubled one, an enclosing quote.
    QTest::newRow("only quotes") << "'\"'"
                                 << "'''\"'''";
    QTest::newRow("empty") << ""
                           << "";
}

void TestConnection::quotedValuesComeBackExactly() {
    QFETCH(QString, value);
    QTEST(ConnectionString::Quote(value), "written");
    // The value stands first in the middle of the text and then, with pw added, at its end, so a
    // quote or semicolon read wrongly in one would spoil the other. For the trailing blank row the
    // password has its blank inside instead.
    const ConnectionString parsed = ConnectionString::Parse(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
        ConnectionString::Quote(value) + QStringLiteral(";Jet OLEDB:Database Password=") +
        ConnectionString::Quote(value + QStringLiteral("pw")));
    QCOMPARE(parsed.DataSource(), value);
    QCOMPARE(parsed.Password(), value + QStringLiteral("pw"));
}

void TestConnection::unclosedQuoteIsRefusedWithoutRepeatingTheText() {
    // The open quote takes in the rest of the text, password included, so the message may quote
    // none of it.
    const QString message = ErrorMessage([] {
        ConnectionString::Parse(
            QStringLiteral("Data Source='/it/data0;Jet OLEDB:Database Password=secret12"));
    });
    QCOMPARE(message, QStringLiteral("Connection text has a quoted value with no closing quote"));
}

QString TestConnection::TargetPath(Target target) const {
    switch (target) {
        case MissingFile:
            return db_->Folder() + QStringLiteral("//missing0");
        case NotADatabase:
        case EmptyFile:
            return db_->Folder() + QStringLiteral("//other0");
        // Good, WrongPassword and NoDataSource keep the real file; what differs for them is in the
        // text.
        default:
            return db_->Folder() + QStringLiteral("//data0");
    }
}

QString TestConnection::TargetConnectionText(Target target) const {
    if (target == NoDataSource)
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") +
               TestDatabase::kPassword;
    const QString password =
        target == WrongPassword ? QStringLiteral("wrongpassword000000") : TestDatabase::kPassword;
    return db_->ConnectionTextFor(TargetPath(target), password);
}

void TestConnection::openFailures_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fieldNames");
    QTest::addColumn<QString>("expected");  // %1: the data source as written
    const QString settings = QStringLiteral("select * from 表2 ");
    QTest::newRow("missing file") << int(MissingFile) << settings << QStringList()
                                  << "Could not find file '%1'.";
    // With the wrong key an encrypted file cannot be told from one that is no database, hence one
    // message for both.
    QTest::newRow("wrong password") << int(WrongPassword) << settings << QStringList()
                                    << "Not a valid password or not a database file: '%1'";
    QTest::newRow("not a database") << int(NotADatabase) << settings << QStringList()
                                    << "Not a valid password or not a database file: '%1'";
    // SQLite itself would accept an empty file as a new database; a record set must refuse it.
    QTest::newRow("empty file") << int(EmptyFile) << settings << QStringList()
                                << "Not a valid password or not a database file: '%1'";
    QTest::newRow("no data source") << int(NoDataSource) << settings << QStringList()
                                    << "ADOQuery1: The connection string names no data source";
    QTest::newRow("missing table")
        << int(Good) << "select * from 表9" << QStringList()
        << "ADOQuery1: open \"select * from 表9\" (SQLITE_ERROR): no such table: 表9";
    QTest::newRow("syntax error")
        << int(Good) << "selec * from 表1" << QStringList()
        << "ADOQuery1: open \"selec * from 表1\" (SQLITE_ERROR): near \"selec\": syntax error";
    // The names are looked up in the result, so 编号 fails although the table has it.
    QTest::newRow("fixed field missing from result")
        << int(Good) << "select 名称 from 表1" << QStringList{"名称", "编号"}
        << "ADOQuery1: Field '编号' not found";
    QTest::newRow("fixed field missing from table")
        << int(Good) << "select * from 表1 " << QStringList{"编号", "年级档"}
        << "ADOQuery1: Field '年级档' not found";
    // The text must be refused before it runs, or the counter checked at the end of openFailures()
    // would be 0.
    QTest::newRow("text returns no rows") << int(Good) << "update 表2 set 次数=0" << QStringList()
                                          << "ADOQuery1: CommandText does not return a result set";
    QTest::newRow("second statement")
        << int(Good) << "select * from 表2; update 表2 set 次数=0" << QStringList()
        << "ADOQuery1: open \"select * from 表2; update 表2 set 次数=0\": Characters found after "
           "end of SQL statement";
    QTest::newRow("parameter without value")
        << int(Good) << "select * from 表1 where 名称=:name" << QStringList()
        << "ADOQuery1: No value given for parameter 1";
}

void TestConnection::openFailures() {
    QFETCH(int, target);
    QFETCH(QString, text);
    QFETCH(QStringList, fieldNames);
    QFETCH(QString, expected);
    const QString path = TargetPath(Target(target));
    // The length is given because of the zero byte inside, at which a plain C string would end: 15
    // + 1 + 11 = 27.
    const QByteArray foreign =
        target == NotADatabase ? QByteArray("Standard Jet DB\0 not SQLite", 27) : QByteArray();
    if (target == NotADatabase || target == EmptyFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(foreign);
    }
    TADOQuery set;
    set.setObjectName(QStringLiteral("ADOQuery1"));
    set.SetConnectionString(TargetConnectionText(Target(target)));
    set.SetFieldNames(fieldNames);
    set.SQL().Add(text);

    const QString message = ErrorMessage([&] { set.Open(); });
    // Only the messages with a %1 name the file, and they repeat the path with the doubled slash
    // as the text had it.
    QCOMPARE(message, expected.contains(u"%1") ? expected.arg(path) : expected);
    QVERIFY(!set.Active());
    // These four checks keep passwords and settings of the connection text out of the message.
    QVERIFY(!message.contains(TestDatabase::kPassword));
    QVERIFY(!message.contains(QStringLiteral("wrongpassword")));
    QVERIFY(!message.contains(QStringLiteral("Password="), Qt::CaseInsensitive));
    QVERIFY(!message.contains(QStringLiteral("Provider="), Qt::CaseInsensitive));
    if (target == MissingFile) QVERIFY2(!QFile::exists(path), "opening must never create the file");
    if (target == NotADatabase || target == EmptyFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A refused file keeps its bytes; SQLite could have written a header into the empty one.
        QCOMPARE(file.readAll(), foreign);
    }
    QCOMPARE(db_->Scalar(QStringLiteral("select 次数 from 表2")), QVariant(5LL));
}

void TestConnection::sameTextWhileOpenChangesNothing() {
    auto set = db_->OpenSet(QStringLiteral("select * from 表1  "));
    set->Next();
    set->SetConnectionString(db_->ConnectionText());
    QVERIFY(set->Active());
    // A reopened set would stand on record 0 again.
    QCOMPARE(set->RecNo(), 1);
}

void TestConnection::differentTextWhileOpenIsRefused() {
    auto set = db_->OpenSet(QStringLiteral("select * from 表1  "));
    const QString other = db_->ConnectionText(QStringLiteral("another0password000"));
    const QString message = ErrorMessage([&] { set->SetConnectionString(other); });
    QCOMPARE(message,
             QStringLiteral("ADOQuery1: Cannot perform this operation on an open dataset"));
    QVERIFY(!message.contains(QStringLiteral("another0password000")));
    // The refused text leaves no trace: the set keeps its old one and stays open.
    QCOMPARE(set->ConnectionString(), db_->ConnectionText());
    QVERIFY(set->Active());
}

void TestConnection::differentTextWhileClosedSwitchesFile() {
    TestDatabase other;
    other.AddSampleRows();
    // 9 against the sample's 5 tells which file was read.
    other.Execute(QStringLiteral("update 表2 set 次数=9"));
    auto set = db_->OpenSet(QStringLiteral("select * from 表2 "));
    QCOMPARE(set->FieldByName(QStringLiteral("次数"))->AsInteger(), 5);

    set->Close();
    set->SetConnectionString(other.ConnectionText());
    set->Open();
    QCOMPARE(set->FieldByName(QStringLiteral("次数"))->AsInteger(), 9);
}

void TestConnection::setRecoversAfterFailedOpen() {
    TADOQuery set;
    // Two things are wrong at once, the password and the table name. The password is reported
    // first, as the text cannot be run before the file is readable.
    set.SetConnectionString(db_->ConnectionText(QStringLiteral("wrongpassword000000")));
    set.SQL().Add(QStringLiteral("select * from 表9"));
    QVERIFY(ErrorMessage([&] { set.Open(); }).startsWith(QStringLiteral("Not a valid password")));

    set.SetConnectionString(db_->ConnectionText());
    // No object name was set, so the message has no ADOQuery1 prefix.
    QCOMPARE(ErrorMessage([&] { set.Open(); }),
             QStringLiteral("open \"select * from 表9\" (SQLITE_ERROR): no such table: 表9"));

    // Without the clear, the new line would join the failing text.
    set.SQL().Clear();
    set.SQL().Add(QStringLiteral("select * from 表2 "));
    set.Open();
    QVERIFY(set.Active());
    QCOMPARE(set.FieldByName(QStringLiteral("复读次数"))->AsInteger(), 3);
}

// A text whose writer put the password into the data source itself.
void TestConnection::passwordInAPathIsMasked() {
    const QString password = QStringLiteral("k3l2mdfgqh674513388");
    TADOQuery set;
    // The folder in this path does not exist, so the error must name the file, with *** where the
    // password stood.
    set.SetConnectionString(TestDatabase::ConnectionTextFor(
        db_->Folder() + QStringLiteral("/") + password + QStringLiteral("/data0"), password));
    set.SQL().Add(QStringLiteral("select * from 表2 "));
    QCOMPARE(ErrorMessage([&] { set.Open(); }),
             QStringLiteral("Could not find file '%1/***/data0'.").arg(db_->Folder()));
}

QTEST_MAIN(TestConnection)
#include "tst_Connection.moc"
