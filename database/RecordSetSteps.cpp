/*
 * Bundles the record-set calls the windows repeat; the first three steps work on the set they are
 * given, while the two setting steps go through DataModule6, which must point to a data module by
 * then.
 */
#include "database/RecordSetSteps.h"

#include "database/ConnectionString.h"
#include "database/Unit3.h"
#include "platform/db/TADOQuery.h"

void ApplyConnectionString(TADOQuery& set) {
    set.SetConnectionString(RuntimeConnectionString());
}

void Requery(TADOQuery& set, const QString& text) {
    set.SQL().Clear();
    set.SQL().Add(text);
    set.SetActive(true);
}

void Reopen(TADOQuery& set) {
    set.Close();
    set.Open();
}

int32_t ReadSetting(const QString& column) {
    return DataModule6->ADOQuery2->FieldByName(column)->AsInteger();
}

void StoreSetting(const QString& column, int32_t value) {
    TADOQuery& row = *DataModule6->ADOQuery2;
    row.Edit();
    row.FieldByName(column)->SetAsInteger(value);
    row.Post();
}
