#pragma once

#include <QString>
#include <memory>

#include "platform/db/SqliteStatement.h"

struct sqlite3;

// One open, keyed SQLCipher connection to an existing database file.
// Opening never creates a file, and no message ever carries the password.
class SqliteConnection {
  public:
    // Opens `path` read-write, keys it with `password` (none when empty) and
    // proves the key by reading the schema; EDatabaseError on any failure.
    SqliteConnection(const QString& path, const QString& password);

    const QString& Path() const { return path_; }
    SqliteStatement Prepare(const QString& text) { return SqliteStatement(db_.get(), text); }
    // Runs a text that returns nothing worth keeping (pragmas, updates).
    void Execute(const QString& text);
    // Rows changed by the last finished INSERT, UPDATE or DELETE.
    int Changes() const;

  private:
    void OpenFile();
    void Key(const QString& password);
    void VerifyKey();
    void Tune();
    [[noreturn]] void FailOpen() const;

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    QString path_;
    std::unique_ptr<sqlite3, Closer> db_;
};
