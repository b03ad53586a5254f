#pragma once

#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLCipher statement, finalized when it goes out of scope.
// Every failure throws EDatabaseError carrying SQLite's own message.
class SqliteStatement {
  public:
    // Prepares the single statement in `text`; anything but blanks or ';'
    // after it is refused rather than silently dropped.
    SqliteStatement(sqlite3* db, const QString& text);

    int ParameterCount() const;
    // The parameter's name without its ':', '@' or '$'; empty for '?'.
    QString ParameterName(int index) const;
    // Binds parameter `index` (1-based): null, integer, real, bytes or text.
    void Bind(int index, const QVariant& value);

    // Runs to the next row; false when the statement is done.
    bool Step();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // True when the column's declared type has integer affinity.
    bool ColumnIsInteger(int column) const;
    // The column's value in the current row; a null QVariant for NULL.
    QVariant Value(int column) const;

  private:
    void Check(int rc) const;

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};
