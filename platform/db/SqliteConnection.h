#pragma once

#include <QString>
#include <memory>

#include "platform/db/SqliteStatement.h"

struct sqlite3;

// One open, keyed SQLCipher connection. Every return code of the C API goes
// through Check, so each failure is an EDatabaseError that names the step,
// SQLite's result code and SQLite's own text, and never the password.
class SqliteConnection {
  public:
    enum class OpenMode {
        ExistingFile,     // never creates a file: a missing one is an error
        CreateIfMissing,  // for the tools and tests that make a database
    };

    // Opens `path` read-write (read-only when the file cannot be written),
    // keys it with `password` (none when empty) and proves the key by
    // reading the schema.
    SqliteConnection(const QString& path, const QString& password,
                     OpenMode mode = OpenMode::ExistingFile);

    const QString& Path() const { return path_; }
    // Prepares the single statement in `text`; `context` names the step in
    // messages (the text itself when empty).
    SqliteStatement Prepare(const QString& text, const QString& context = {});
    // Runs every statement in `text` in turn, dropping any rows.
    void Execute(const QString& text);
    // Rows changed by the last finished INSERT, UPDATE or DELETE.
    int Changes() const;

    // Write-ahead logging with NORMAL syncs, but only where both the file
    // and its folder can be written: the log lives in two files beside it,
    // and a file that is only read keeps the journal mode it was saved with.
    void PreferWriteAheadLog();
    // True when this process may write the file and create files beside it.
    bool Writable() const;

    // Throws EDatabaseError "<context> (<code name>): <SQLite's text>"
    // unless `rc` reports success, a row or the end of a statement.
    void Check(int rc, const QString& context) const;

  private:
    friend class SqliteStatement;
    friend class SqliteTransaction;
    sqlite3* Handle() const { return db_.get(); }
    void OpenFile(OpenMode mode);
    void Key(const QString& password);
    void VerifyKey();
    QString Folder() const;
    QString WritableHint(int rc) const;
    [[noreturn]] void FailOpen() const;

    struct Closer {
        void operator()(sqlite3* db) const noexcept;
    };
    QString path_;
    std::unique_ptr<sqlite3, Closer> db_;
};
