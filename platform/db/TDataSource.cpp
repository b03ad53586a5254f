/*
 * Keeps a guarded link to one record set; linking the same set again signals nothing.
 */
#include "platform/db/TDataSource.h"

#include "platform/db/TADOQuery.h"

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

TADOQuery* TDataSource::DataSet() const {
    return dataSet_;
}

void TDataSource::SetDataSet(TADOQuery* set) {
    if (set == dataSet_) return;
    dataSet_ = set;
    emit dataSetChanged();
}
