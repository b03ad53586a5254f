#include <QtTest>

#include "database/ConnectionString.h"
#include "database/InstallationSettings.h"
#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TADOQuery.h"
#include "platform/ui/ProgramFolder.h"
#include "tests/support/ProgramFolderFixture.h"

class DataModuleTest : public QObject {
    Q_OBJECT
  private slots:
    void connectionStringPutsItsPiecesInOrder() {
        ProgramFolder::OverrideForTests("/opt/shizi");
        QCOMPARE(RuntimeConnectionString(),
                 "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/shizi//data0;Persist Security "
                 "Info=False;Jet OLEDB:Database Password=" +
                     installation::DatabasePassword());
        ProgramFolder::OverrideForTests({});
    }

    void thePasswordCanComeFromTheEnvironment() {
        qputenv("SHIZI_DATABASE_PASSWORD", "abcdefghij0123456789");
        QCOMPARE(installation::DatabasePassword(), QString("abcdefghij0123456789"));
        qunsetenv("SHIZI_DATABASE_PASSWORD");
        const QString built = installation::DatabasePassword();
        QCOMPARE(built.size(), 19);
        QVERIFY(QRegularExpression("^[a-z0-9]+$").match(built).hasMatch());
    }

    void recordSetsStartClosedWithTheirFieldLists() {
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        TDataModule6 module;
        DataModule6 = &module;
        for (TADOQuery* set : {module.ADOQuery1, module.ADOQuery2, module.ADOQuery3})
            QVERIFY(!set->Active());
        QCOMPARE(module.ADOQuery1->CursorType(), ctStatic);
        QCOMPARE(module.ADOQuery2->CursorType(), ctKeyset);
        // The doubled separator in the data source reaches the same file.
        ApplyConnectionString(*module.ADOQuery2);
        Requery(*module.ADOQuery2, query::kSettingsRow);
        QCOMPARE(ReadSetting("复读次数"), 2);
        StoreSetting("复读次数", 7);
        QCOMPARE(folder.Setting("复读次数").toInt(), 7);
        DataModule6 = nullptr;
    }

    void aSettingsTableWithoutAFixedFieldIsRefused() {
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(1), SettingsRow{});
        folder.Execute("ALTER TABLE 表2 RENAME TO 旧表");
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
