/*
 * Checks the run-time connection text from both ends: parsed back into its parts, and used through
 * ADOQuery2 to open, read and write a real data0. A case that needs files makes a temporary folder
 * with an awkward name, puts a data0 in it, and then points the program there with
 * ProgramFolderOverride, because RuntimeConnectionString() takes no folder as an argument. The
 * failure cases take the same path with a data0 that cannot be opened and inspect the error that
 * Requery raises. The global DataModule6 is the one piece of state that could outlast a test.
 */
#include <QtTest>

#include "database/ConnectionString.h"
#include "database/InstallationSettings.h"
#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "platform/db/ConnectionString.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/ProgramFolderOverride.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WriteProtection.h"

// The run-time connection text for program folders named as Linux users
// name them: the record sets get the folder back exactly, open data0 there
// and write to it, and no failing open shows the password.
class ConnectionTextTest : public QObject {
    Q_OBJECT

    enum Failure { MissingData0, WrongPassword, NotADatabase, ReadOnlyFolder };

  private slots:
    // Qt runs this after each data row, also when a check has returned early. The module is a
    // local of the test, so the global would otherwise point at a destroyed object.
    void cleanup() { DataModule6 = nullptr; }

    void data0InAnyFolderIsReadAndWritten_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("single quote") << "bob's files";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("semicolon") << "a;b";
        QTest::newRow("equals sign") << "a=b";
        QTest::newRow("blanks") << "my  study files";
        QTest::newRow("CJK") << "识字";
        QTest::newRow("trailing blank") << "folder ";
        QTest::newRow("quote and CJK") << "it's 识字";
        // With both kinds of quote inside, neither kind can enclose the name without some
        // treatment of the quote within, and the outer blanks are lost if the value is trimmed.
        QTest::newRow("everything") << " it's \"识字\";a=b ";
    }

    void data0InAnyFolderIsReadAndWritten() {
        QFETCH(QString, name);
        QTemporaryDir root;
        const QString folder = root.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        // The file is made through a path with one slash, while the connection text names it with
        // two; Linux resolves both to the same file.
        TestDatabase::Create(folder + QStringLiteral("/data0"), installation::DatabasePassword(),
                             {CharacterRow{1, 1, QStringLiteral("一"), QStringLiteral("yi")}},
                             SettingsRow{});
        // Must be in force before the text is built and stay so until the record set has opened.
        const ProgramFolderOverride folderOverride(folder);

        const QString text = RuntimeConnectionString();
        QCOMPARE(::ConnectionString::Parse(text).DataSource(), folder + QStringLiteral("//data0"));
        QCOMPARE(::ConnectionString::Parse(text).Password(), installation::DatabasePassword());

        TDataModule6 module;
        // ReadSetting and StoreSetting are given just a field name, so the module they work on has
        // to be set here first.
        DataModule6 = &module;
        ApplyConnectionString(*module.ADOQuery2);
        Requery(*module.ADOQuery2, query::kSettingsRow);
        // SettingsRow{} starts this field at 0. The 1 stored next is read back by a separate query
        // on the file, which shows that the write reached data0 and not just the open record set.
        QCOMPARE(ReadSetting(QStringLiteral("次数")), 0);
        StoreSetting(QStringLiteral("次数"), 1);
        QCOMPARE(
            TestDatabase::Query(folder + QStringLiteral("/data0"), installation::DatabasePassword(),
                                QStringLiteral("select 次数 from 表2")),
            (std::vector<QVariantList>{{1LL}}));
    }

    // The pieces stay in their order; only the quotes are added around the
    // data source.
    void folderThatNeedsQuotesIsQuoted() {
        // This folder need not exist: the text is built and compared, and nothing is opened.
        const ProgramFolderOverride folderOverride(QStringLiteral("/home/bob/it's 识字"));
        QCOMPARE(RuntimeConnectionString(),
                 "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/home/bob/it's 识字//data0\";"
                 "Persist Security Info=False;Jet OLEDB:Database Password=" +
                     installation::DatabasePassword());
    }

    void failingOpenNeverShowsThePassword_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("failure");
        // The last name holds a quote, a semicolon and a whole password piece. Read as connection
        // text it would fall apart into several pieces; it has to stay one folder name.
        const QStringList names{QStringLiteral("it's 识字"), QStringLiteral("say \"hi\""),
                                QStringLiteral("a;b"),
                                QStringLiteral("x';Jet OLEDB:Database "
                                               "Password=y")};
        const std::pair<const char*, Failure> failures[] = {{"missing data0", MissingData0},
                                                            {"wrong password", WrongPassword},
                                                            {"not a database", NotADatabase},
                                                            {"read-only folder", ReadOnlyFolder}};
        for (const QString& name : names) {
            // Four names times four failures give 16 rows. The failure travels as an int because
            // the enum is not registered as a Qt meta type.
            for (const auto& [what, failure] : failures)
                QTest::addRow("%s in \"%s\"", what, qPrintable(name)) << name << int(failure);
        }
    }

    void failingOpenNeverShowsThePassword() {
        QFETCH(QString, name);
        QFETCH(int, failure);
        QTemporaryDir root;
        const QString folder = root.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        const QString data0 = folder + QStringLiteral("/data0");
        MakeFailingData0(data0, Failure(failure));
        const ProgramFolderOverride folderOverride(folder);
        // Declared outside the if so that the protection lasts until the open below. It is applied
        // after data0 was made, since a protected folder would not take the new file.
        std::optional<WriteProtection> protection;
        if (failure == ReadOnlyFolder) {
            protection.emplace(QStringList{folder});
            if (!protection->Failure().isEmpty()) QSKIP(qPrintable(protection->Failure()));
        }

        TDataModule6 module;
        ApplyConnectionString(*module.ADOQuery2);
        // ErrorMessage gives "(no error)" when the call throws nothing, so that text has to be
        // ruled out before the message itself is judged.
        const QString message =
            ErrorMessage([&] { Requery(*module.ADOQuery2, query::kSettingsRow); });
        QVERIFY2(message != QStringLiteral("(no error)"), "the open must fail");
        // The folder must appear exactly as named, quotes and blanks included. "Provider=" is the
        // first piece of the connection text, so its absence shows that the text was not copied
        // whole into the message.
        QVERIFY2(message.contains(folder), qPrintable(message));
        QVERIFY2(!message.contains(installation::DatabasePassword()), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Provider=")), qPrintable(message));
    }

  private:
    static void MakeFailingData0(const QString& path, Failure failure) {
        // The folder exists but stays empty, so the open finds no file at the path.
        if (failure == MissingData0) return;
        if (failure == NotADatabase) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a database, only some bytes of text");
            return;
        }
        // The program always connects with the installation's password, so a data0 made with
        // another one cannot be read. For the read-only folder the password is right, and the
        // failure has to come from the folder alone.
        const QString password = failure == WrongPassword ? QStringLiteral("another0password000")
                                                          : installation::DatabasePassword();
        // This connection ends with the function, before the caller protects the folder. SQLite
        // removes the WAL side files when the last connection closes, so the next reader has to
        // create them again.
        TestDatabase db(path, password);
        db.Insert(SettingsRow{});
        // Last used in WAL mode: reading it needs files beside it.
        db.Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
};

QTEST_MAIN(ConnectionTextTest)
#include "ConnectionTextTest.moc"
