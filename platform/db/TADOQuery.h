#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/TField.h"
#include "platform/db/TStrings.h"

class EDatabaseError;
class ResultRows;
class SqliteConnection;
class SqliteStatement;

enum TCursorType { ctStatic, ctKeyset };

// A record set over one SQLCipher database file: a query text, the rows it
// returned, a cursor with start and end flags, and editing of the current
// record. Every record set owns its own connection, opened on first use from
// the connection string and kept until the string changes or the set dies.
class TADOQuery : public QObject {
    Q_OBJECT
  public:
    explicit TADOQuery(QObject* owner = nullptr);
    ~TADOQuery() override;

    // "...;Data Source=<file>;...;Jet OLEDB:Database Password=<password>".
    // The same text again does nothing; a different text while the set is
    // open raises EDatabaseError.
    QString ConnectionString() const;
    void SetConnectionString(const QString& text);

    // The query text; any change closes the set and forgets the parameters.
    TStrings& SQL() { return sql_; }
    // Binds ":name" in the query text; user text reaches SQL only this way.
    void SetParamValue(const QString& name, const QVariant& value);

    // The fields every opened result must have (the fixed field list);
    // a missing one makes opening fail.
    void SetFieldNames(const QStringList& names) { fieldNames_ = names; }
    void SetCursorType(TCursorType type) { cursorType_ = type; }
    TCursorType CursorType() const { return cursorType_; }

    bool Active() const { return active_; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }

    // Index of the current record, -1 when there is none.
    int RecNo() const;
    // Makes record `index` current (as a grid click does); clears both flags.
    void MoveTo(int index);
    int RecordCount() const;

    // Puts the current record into editing; Post writes it to the file at
    // once and keeps it in the open set.
    void Edit();
    void Post();
    // Leaves editing and drops the changes not yet posted.
    void Cancel();
    bool Editing() const { return editing_; }

    // The field of that name; EDatabaseError when the set has no such field.
    TField* FieldByName(const QString& name);
    // Fields of the open result, in result order.
    int FieldCount() const;
    TField* Field(int index);
    // Value of row `row`, column `column` of the open result (for grids).
    QVariant CellValue(int row, int column) const;

  signals:
    // The set was opened, closed, or its rows changed.
    void contentsChanged();
    // The current record changed.
    void cursorMoved();

  private:
    friend class TField;
    QString Context(const QString& step) const;
    [[noreturn]] void Fail(const QString& text) const;
    [[noreturn]] void RethrowWithoutPassword(const EDatabaseError& error) const;
    void CheckActive() const;
    void CheckBrowseMode();
    void SetCursor(int index, bool bof, bool eof);
    void OpenResult();
    void CloseResult();
    SqliteStatement PrepareResult(const QString& text, QString& table);
    void BindParameters(SqliteStatement& statement) const;
    void CheckFieldNames(const ResultRows& rows) const;
    void BindFields();
    void WritePending();
    SqliteConnection& Connection();
    // For TField: the current record's value, and changes while editing.
    bool HasCurrentRecord() const;
    QVariant CurrentValue(int column) const;
    int CheckWritable(const TField& field) const;
    void SetPendingValue(const TField& field, const QVariant& value);

    struct Impl;
    std::unique_ptr<Impl> d_;
    TStrings sql_;
    QStringList fieldNames_;
    TCursorType cursorType_ = ctStatic;
    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    bool editing_ = false;
};
