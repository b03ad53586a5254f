/*
 * Wraps SQLite handles so that they close themselves and failures become DatabaseWriteError. A
 * database is opened, keyed, then used through Execute or prepared statements, which go through
 * bind and execute once per row. A statement only borrows the connection, so it must be gone
 * before the database is.
 */
#include "tools/programfolder/SqliteDatabase.h"

#include <QFile>

#include "tools/programfolder/Data0Writer.h"

namespace programfolder {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
    : db_(db), statement_(nullptr, &sqlite3_finalize) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), sql);
    statement_.reset(statement);
}

void SqliteStatement::Bind(int index, int value) {
    Check(sqlite3_bind_int(statement_.get(), index, value), "bind");
}

void SqliteStatement::Bind(int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` dies on return
    // while the statement runs later.
    Check(sqlite3_bind_text(statement_.get(), index, text.constData(),
                            static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "bind");
}

void SqliteStatement::Execute() {
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement_.get());
    if (rc != SQLITE_DONE) Check(rc, sqlite3_sql(statement_.get()));
    // Reset alone keeps the old values; clearing them makes a parameter left unbound next time
    // NULL instead of the previous row's value.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

void SqliteStatement::Check(int rc, const char* what) const {
    SqliteDatabase::Check(db_, rc, what);
}

SqliteDatabase::SqliteDatabase(const QString& path) : db_(nullptr, &sqlite3_close) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually gives a handle even when opening fails, so it is owned before the check can
    // throw; the check also reads its message.
    db_.reset(db);
    Check(db, rc, "open");
}

// Must come before the first statement that touches the file, since SQLCipher needs the key to
// read or write its pages.
void SqliteDatabase::Key(const QString& password) {
    const QByteArray key = password.toUtf8();
    Check(db_.get(), sqlite3_key(db_.get(), key.constData(), static_cast<int>(key.size())), "key");
}

void SqliteDatabase::Execute(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    // The message is SQLite's own allocation: it is copied and freed before the throw, so neither
    // path leaks it.
    sqlite3_free(message);
    if (rc != SQLITE_OK) throw DatabaseWriteError(std::string(sql) + ": " + text);
}

void SqliteDatabase::Check(sqlite3* db, int rc, const char* what) {
    if (rc == SQLITE_OK) return;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw DatabaseWriteError(std::string(what) + ": " + message);
}

}  // namespace programfolder
