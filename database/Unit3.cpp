/*
 * Builds the data module: three record sets and three data sources, each source tied to the set of
 * the same number. The two Make functions do the configuring, and the constructor's initialisers
 * only choose name, cursor type and field list. No set gets a connection string or a text here;
 * that is left to the steps that open them.
 */
#include "database/Unit3.h"

#include <QStringList>

#include "platform/db/TADOQuery.h"
#include "platform/db/TDataSource.h"

// The constructor does not set this, so whoever creates the module has to assign it before
// ReadSetting or StoreSetting runs.
TDataModule6* DataModule6 = nullptr;

namespace {

// Shared by ADOQuery1 and ADOQuery3. Names and order match the columns of 表1 in the schema, so a
// change there belongs here too.
const QStringList kCharacterFields = {QStringLiteral("编号"), QStringLiteral("序号"),
                                      QStringLiteral("名称"), QStringLiteral("文件名"),
                                      QStringLiteral("类别"), QStringLiteral("年级"),
                                      QStringLiteral("秒数"), QStringLiteral("选中")};
const QStringList kSettingsFields = {QStringLiteral("年级档"),     QStringLiteral("次数"),
                                     QStringLiteral("选定错"),     QStringLiteral("复读次数"),
                                     QStringLiteral("注意"),       QStringLiteral("水平分辨率"),
                                     QStringLiteral("垂直分辨率"), QStringLiteral("刷新频率")};

TADOQuery* MakeRecordSet(QObject* owner, const char* name, TCursorType cursor,
                         const QStringList& fields) {
    auto* set = new TADOQuery(owner);
    set->setObjectName(QLatin1String(name));
    set->SetCursorType(cursor);
    set->SetFieldNames(fields);
    return set;
}

TDataSource* MakeDataSource(QObject* owner, const char* name, TADOQuery* set) {
    auto* source = new TDataSource(owner);
    source->setObjectName(QLatin1String(name));
    source->SetDataSet(set);
    return source;
}

}  // namespace

// Members are initialised in the order the header declares them, so the sets must stay declared
// before the sources that take their pointers.
TDataModule6::TDataModule6(QObject* owner)
    : QObject(owner),
      ADOQuery1(MakeRecordSet(this, "ADOQuery1", ctStatic, kCharacterFields)),
      ADOQuery2(MakeRecordSet(this, "ADOQuery2", ctKeyset, kSettingsFields)),
      ADOQuery3(MakeRecordSet(this, "ADOQuery3", ctKeyset, kCharacterFields)),
      DataSource1(MakeDataSource(this, "DataSource1", ADOQuery1)),
      DataSource2(MakeDataSource(this, "DataSource2", ADOQuery2)),
      DataSource3(MakeDataSource(this, "DataSource3", ADOQuery3)) {}

TDataModule6::~TDataModule6() = default;
