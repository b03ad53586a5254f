#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class SqliteConnection;
struct sqlite3_stmt;

// One prepared SQLCipher statement of a SqliteConnection, finalized when it
// goes out of scope. Every failure throws EDatabaseError naming the step
// it was prepared for, SQLite's result code and SQLite's own text.
class SqliteStatement {
  public:
    int ParameterCount() const;
    // The parameter's name without its ':', '@' or '$'; empty for '?'.
    QString ParameterName(int index) const;
    // Binds parameter `index` (1-based): null, integer, real, bytes or text.
    void Bind(int index, const QVariant& value);

    // Runs to the next row; false when the statement is done.
    bool Step();
    // Makes a finished statement ready to run again, its parameters unbound.
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // True when the column's declared type has integer affinity.
    bool ColumnIsInteger(int column) const;
    // The column's value in the current row; a null QVariant for NULL.
    QVariant Value(int column) const;

  private:
    friend class SqliteConnection;
    // Prepares the first statement of `text`. With `rest`, the text after
    // it is put there; without, anything but blanks or ';' after it is
    // refused rather than silently dropped.
    SqliteStatement(const SqliteConnection& connection, const QString& text, QString context,
                    QString* rest = nullptr);
    void Check(int rc) const;
    [[noreturn]] void Fail(const QString& text) const;

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    const SqliteConnection* connection_;
    QString context_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};
