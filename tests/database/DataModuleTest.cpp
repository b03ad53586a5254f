/*
 * Checks the connection text and the record sets of TDataModule6 on ordinary program folders: the
 * order of the text's pieces, the source of the password, the state of the queries before and
 * after opening, and the refusal of a settings table that lacks expected fields. Changes to the
 * environment, the program folder and DataModule6 are held by scoped guards, so the tests do not
 * depend on their order.
 */
#include <QtTest>

#include "database/ConnectionString.h"
#include "database/InstallationSettings.h"
#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TADOQuery.h"
#include "tests/support/EnvironmentVariableGuard.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ProgramFolderOverride.h"
#include "tests/support/ValueGuard.h"

class DataModuleTest : public QObject {
    Q_OBJECT
  private slots:
    void connectionStringPutsItsPiecesInOrder() {
        const ProgramFolderOverride folder("/opt/shizi");
        QCOMPARE(RuntimeConnectionString(),
                 "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/shizi//data0;Persist Security "
                 "Info=False;Jet OLEDB:Database Password=" +
                     installation::DatabasePassword());
    }

    void thePasswordCanComeFromTheEnvironment() {
        {
            // The inner scope ends this guard before the next one removes the variable. The given
            // value has 20 characters and the built one 19, so the two cannot be confused.
            const EnvironmentVariableGuard given("SHIZI_DATABASE_PASSWORD",
                                                 QByteArray("abcdefghij0123456789"));
            QCOMPARE(installation::DatabasePassword(), QString("abcdefghij0123456789"));
        }
        // Removes the variable even if the person running the tests has set it, so the built
        // password is what comes back.
        const EnvironmentVariableGuard none("SHIZI_DATABASE_PASSWORD", std::nullopt);
        const QString built = installation::DatabasePassword();
        QCOMPARE(built.size(), 19);
        QVERIFY(QRegularExpression("^[a-z0-9]+$").match(built).hasMatch());
    }

    void recordSetsStartClosedWithTheirFieldLists() {
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        TDataModule6 module;
        const ValueGuard<TDataModule6*> reference(DataModule6, &module);
        // Constructing the module must open nothing, as no connection text has been applied yet.
        for (TADOQuery* set : {module.ADOQuery1, module.ADOQuery2, module.ADOQuery3})
            QVERIFY(!set->Active());
        QCOMPARE(module.ADOQuery1->CursorType(), ctStatic);
        QCOMPARE(module.ADOQuery2->CursorType(), ctKeyset);
        // The doubled separator in the data source reaches the same file.
        ApplyConnectionString(*module.ADOQuery2);
        Requery(*module.ADOQuery2, query::kSettingsRow);
        QCOMPARE(ReadSetting("复读次数"), 2);
        // 7 differs from the starting 2, and the fixture reads it from the file, so a value kept
        // only in the record set would fail.
        StoreSetting("复读次数", 7);
        QCOMPARE(folder.Setting("复读次数").toInt(), 7);
    }

    void aSettingsTableWithoutAFixedFieldIsRefused() {
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        folder.Execute("ALTER TABLE 表2 RENAME TO 旧表");
        // The new table has a row and two genuine columns but lacks others, such as 复读次数. "select
        // *" is still valid SQL on it, so the refusal has to come from the field list.
        folder.Execute("CREATE TABLE 表2 (年级档 INTEGER, 次数 INTEGER)");
        folder.Execute("INSERT INTO 表2 VALUES (1, 0)");
        TDataModule6 module;
        ApplyConnectionString(*module.ADOQuery2);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Requery(*module.ADOQuery2, query::kSettingsRow));
        QVERIFY(!module.ADOQuery2->Active());
    }
};

QTEST_MAIN(DataModuleTest)
#include "DataModuleTest.moc"
