#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <vector>

class TADOQuery;

// The rows of a record set as a read-only table: one column per configured
// field name, one row per record. Follows the set through opening, closing,
// posting and destruction.
class RecordSetTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit RecordSetTableModel(QObject* parent = nullptr);

    TADOQuery* DataSet() const { return dataSet_; }
    void SetDataSet(TADOQuery* set);
    // The fields shown, in column order; a name the set lacks shows blank.
    void SetFieldNames(const QStringList& names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    // The record set's current record changed without its rows changing.
    void currentRecordChanged();

  private:
    void Reload();
    void MapFields();

    QPointer<TADOQuery> dataSet_;
    QStringList fieldNames_;
    std::vector<int> fieldIndex_;  // per column: the set's field index, or -1
};
