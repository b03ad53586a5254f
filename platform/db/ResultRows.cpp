/*
 * Copies a finished query into memory, columns first and then the cells of each row end to end,
 * which is the layout Offset relies on: with 8 columns, row 2 column 3 is cell 19.
 */
#include "platform/db/ResultRows.h"

#include "platform/db/SqliteStatement.h"

ResultRows ResultRows::Read(SqliteStatement& statement, bool keyed) {
    ResultRows result;
    const int first = keyed ? 1 : 0;
    const int count = statement.ColumnCount();
    for (int c = first; c < count; ++c)
        result.columns_.push_back({statement.ColumnName(c), statement.ColumnIsInteger(c)});
    while (statement.Step()) {
        for (int c = first; c < count; ++c) result.cells_.push_back(statement.Value(c));
        // Pushed for unkeyed results too, because RowCount counts the keys.
        result.keys_.push_back(keyed ? statement.Value(0) : QVariant());
    }
    return result;
}

int ResultRows::ColumnIndex(const QString& name) const {
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    }
    return -1;
}
