#pragma once

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QString>
#include <memory>

namespace programfolder {

// A prepared statement whose parameters are bound by position.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, const char* sql);
    void Bind(int index, int value);
    void Bind(int index, const QString& value);
    // Runs the statement to completion and makes it ready for new values.
    void Execute();

  private:
    void Check(int rc, const char* what) const;

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement_;
};

// An open SQLCipher database file, closed when this goes away. Every failing
// call throws DatabaseWriteError with SQLite's own message.
class SqliteDatabase {
  public:
    explicit SqliteDatabase(const QString& path);
    // Never show the password in an error: only the engine's message.
    void Key(const QString& password);
    void Execute(const char* sql);
    SqliteStatement Prepare(const char* sql) { return SqliteStatement(db_.get(), sql); }

    static void Check(sqlite3* db, int rc, const char* what);

  private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_;
};

}  // namespace programfolder
