/*
 * Checks reading and posting when data0, its folder or both are write-protected, and the journal
 * mode left behind. A test first prepares the file while it can still be written, then puts a
 * WriteProtection in place and works through a TADOQuery. The lifetimes of sets, protection and
 * folder matter, so blocks and the order of declaration are part of the tests. Where protection
 * cannot be set up, the test is skipped with the reason given by Failure.
 */
#include <QtTest>

#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WriteProtection.h"

// A data0 this process may not write: it is still read as saved, and every
// write that fails names the folder and says what must be writable.
class TestReadOnly : public QObject {
    Q_OBJECT

    enum Protected { File = 1, Folder = 2 };

  private slots:
    void readOnlyDataIsReadAndWritesNameTheFolder_data();
    void readOnlyDataIsReadAndWritesNameTheFolder();
    void logOfAWritableFileInAReadOnlyFolderNamesTheFolder();
    void writableDataGetsTheWriteAheadLog();

  private:
    static QStringList Paths(const TestDatabase& db, int protect);
};

QStringList TestReadOnly::Paths(const TestDatabase& db, int protect) {
    QStringList paths;
    if (protect & File) paths.append(db.Path());
    if (protect & Folder) paths.append(db.Folder());
    return paths;
}

void TestReadOnly::readOnlyDataIsReadAndWritesNameTheFolder_data() {
    QTest::addColumn<int>("protect");
    QTest::addColumn<QString>("expected");  // %1: the folder
    QTest::newRow("read-only data0")
        << int(File)
        << "ADOQuery2: post to 表2 (SQLITE_READONLY): attempt to write a readonly database; "
           "'data0' in the folder '%1' must be writable";
    // data0 itself can be written here, but SQLite needs a journal file beside it for a change and
    // cannot create one in the folder. Hence a different error code from the other two rows.
    QTest::newRow("read-only folder")
        << int(Folder)
        << "ADOQuery2: post to 表2 (SQLITE_CANTOPEN): unable to open database file; the folder "
           "'%1' must be writable";
    // With both protected SQLite reports the file, while the advice names the folder as a whole.
    QTest::newRow("both") << int(File | Folder)
                          << "ADOQuery2: post to 表2 (SQLITE_READONLY): attempt to write a "
                             "readonly database; the folder '%1' must be writable";
}

void TestReadOnly::readOnlyDataIsReadAndWritesNameTheFolder() {
    QFETCH(int, protect);
    QFETCH(QString, expected);
    TestDatabase db;
    db.AddSampleRows();
    // Leaves WAL mode while writing is still possible. In WAL mode the read under a protected
    // folder would already fail, before the post is reached.
    db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    {
        WriteProtection protection(Paths(db, protect));
        if (!protection.Failure().isEmpty()) QSKIP(qPrintable(protection.Failure()));
        // Declared after the protection and so destroyed before it. The block ends both before the
        // closing queries run.
        auto set = db.OpenSet(QStringLiteral("select * from 表2 "), QStringLiteral("ADOQuery2"));
        QCOMPARE(set->FieldByName(QStringLiteral("次数"))->AsInteger(), 5);
        set->Edit();
        set->FieldByName(QStringLiteral("次数"))->SetAsInteger(6);
        const QString message = ErrorMessage([&] { set->Post(); });
        QCOMPARE(message, expected.arg(db.Folder()));
        QVERIFY(!message.contains(TestDatabase::kPassword));
    }
    QCOMPARE(db.Scalar(QStringLiteral("select 次数 from 表2")), QVariant(5LL));
    // The failed post has changed neither the value nor the journal mode.
    QCOMPARE(db.Scalar(QStringLiteral("PRAGMA journal_mode")), QVariant(QStringLiteral("delete")));
}

// A file last used in WAL mode needs its log files beside it even to be
// read, and a folder that cannot be written cannot take them.
void TestReadOnly::logOfAWritableFileInAReadOnlyFolderNamesTheFolder() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data0"));
    {
        // The block closes this database before the check below. When the last connection closes,
        // SQLite removes the -wal file, but data0 stays marked as being in WAL mode.
        TestDatabase db(path, TestDatabase::kPassword);
        db.Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        db.Insert(SettingsRow{});
    }
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    TADOQuery set;
    set.SetConnectionString(TestDatabase::ConnectionTextFor(path));
    set.SQL().Add(QStringLiteral("select * from 表2 "));
    // Last to be declared and first to be destroyed, so the protection is gone before
    // QTemporaryDir deletes the folder.
    WriteProtection protection({folder.path()});
    if (!protection.Failure().isEmpty()) QSKIP(qPrintable(protection.Failure()));
    // Here Open fails already, not the first write, and the message starts with the path instead
    // of the name of a set.
    const QString message = ErrorMessage([&] { set.Open(); });
    QCOMPARE(message, QStringLiteral("open '%1' (SQLITE_CANTOPEN): unable to open database file; "
                                     "the folder '%2' must be writable")
                          .arg(path, folder.path()));
}

void TestReadOnly::writableDataGetsTheWriteAheadLog() {
    TestDatabase db;
    db.AddSampleRows();
    // Starts from DELETE mode, so the wal found at the end was switched on afterwards and is no
    // leftover from filling the tables.
    db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    auto set = db.OpenSet(QStringLiteral("select * from 表2 "), QStringLiteral("ADOQuery2"));
    set->Edit();
    set->FieldByName(QStringLiteral("次数"))->SetAsInteger(6);
    set->Post();
    QCOMPARE(db.Scalar(QStringLiteral("select 次数 from 表2")), QVariant(6LL));
    QCOMPARE(db.Scalar(QStringLiteral("PRAGMA journal_mode")), QVariant(QStringLiteral("wal")));
}

QTEST_MAIN(TestReadOnly)
#include "tst_ReadOnly.moc"
