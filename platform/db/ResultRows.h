#pragma once

#include <QString>
#include <QVariant>
#include <deque>
#include <vector>

class SqliteStatement;

// The materialised result of a query: its columns and every row, held in
// memory so that the set's cursor never keeps a read transaction open.
class ResultRows {
  public:
    struct Column {
        QString name;
        bool isInteger = false;
    };

    // Steps `statement` to its end. With `keyed`, its first column is the
    // rowid: kept apart as the row's key and left out of the columns.
    static ResultRows Read(SqliteStatement& statement, bool keyed);

    const std::vector<Column>& Columns() const { return columns_; }
    int ColumnIndex(const QString& name) const;  // -1 when absent
    int RowCount() const { return static_cast<int>(keys_.size()); }
    const QVariant& Cell(int row, int column) const { return cells_[Offset(row, column)]; }
    void SetCell(int row, int column, const QVariant& value) {
        cells_[Offset(row, column)] = value;
    }
    // The row's rowid; a null QVariant when the result is not keyed.
    const QVariant& Key(int row) const { return keys_[row]; }

  private:
    size_t Offset(int row, int column) const {
        return size_t(row) * columns_.size() + size_t(column);
    }

    std::vector<Column> columns_;
    // Row after row in fixed-size blocks: a few thousand rows are read at
    // every re-query, and both one allocation per row and one growing
    // block (copied at every growth) cost about three times as much.
    std::deque<QVariant> cells_;
    std::vector<QVariant> keys_;
};
