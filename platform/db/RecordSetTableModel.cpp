/*
 * Shows a record set to Qt views without copying its rows. The set's signals lead to Reload, which
 * resets the views and rebuilds the map from columns to fields; data then reads each cell through
 * that map, straight from the set. The set is not owned and may be closed or gone, so each access
 * checks for it first.
 */
#include "platform/db/RecordSetTableModel.h"

#include "platform/db/TADOQuery.h"

RecordSetTableModel::RecordSetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordSetTableModel::SetDataSet(TADOQuery* set) {
    // Otherwise the former set would go on triggering reloads here.
    if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = set;
    if (set) {
        connect(set, &TADOQuery::contentsChanged, this, &RecordSetTableModel::Reload);
        // Passed on without a reset, so views keep their selection and scroll position when only
        // the cursor moves.
        connect(set, &TADOQuery::cursorMoved, this, &RecordSetTableModel::currentRecordChanged);
        // By the time destroyed() arrives the pointer reads null.
        connect(set, &QObject::destroyed, this, &RecordSetTableModel::Reload);
    }
    Reload();
}

void RecordSetTableModel::SetFieldNames(const QStringList& names) {
    fieldNames_ = names;
    Reload();
}

void RecordSetTableModel::Reload() {
    // The map changes inside the reset, so views drop their old indexes before it is replaced.
    beginResetModel();
    MapFields();
    endResetModel();
}

void RecordSetTableModel::MapFields() {
    fieldIndex_.assign(fieldNames_.size(), -1);
    if (!dataSet_) return;
    for (int f = 0; f < dataSet_->FieldCount(); ++f) {
        const qsizetype column = fieldNames_.indexOf(dataSet_->Field(f)->FieldName());
        // With columns 名称, 编号 and a set whose fields 0 and 2 are 编号 and 名称, the map becomes 2, 0.
        // Matching is case-sensitive, and fields nobody asked for are skipped.
        if (column >= 0) fieldIndex_[column] = f;
    }
}

int RecordSetTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() || !dataSet_ || !dataSet_->Active() ? 0 : dataSet_->RecordCount();
}

int RecordSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fieldNames_.size());
}

QVariant RecordSetTableModel::data(const QModelIndex& index, int role) const {
    if (!dataSet_ || !index.isValid()) return {};
    const int field = fieldIndex_[index.column()];
    if (role == Qt::DisplayRole && field >= 0)
        return dataSet_->CellValue(index.row(), field).toString();
    if (role == Qt::TextAlignmentRole && field >= 0 && dataSet_->Field(field)->IsInteger())
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RecordSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < fieldNames_.size())
        return fieldNames_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordSetTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
