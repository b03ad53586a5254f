#define SQLITE_HAS_CODEC 1
#include "platform/db/SqliteConnection.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "platform/db/EDatabaseError.h"

namespace {

// Long enough to ride out another record set's commit, short enough that a
// stuck lock still reaches the user as an error.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

void SqliteConnection::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SqliteConnection::SqliteConnection(const QString& path, const QString& password) : path_(path) {
    OpenFile();
    Key(password);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    VerifyKey();
    Tune();
}

void SqliteConnection::Execute(const QString& text) {
    SqliteStatement statement = Prepare(text);
    while (statement.Step()) {
    }
}

int SqliteConnection::Changes() const {
    return sqlite3_changes(db_.get());
}

void SqliteConnection::OpenFile() {
    const QFileInfo file(path_);
    if (!file.exists())
        throw EDatabaseError(QStringLiteral("Could not find file '%1'.").arg(path_));
    // SQLite takes a zero-length file for an empty database and would write
    // a fresh header into it; a data file is never empty.
    if (!file.isFile() || file.size() == 0) FailOpen();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(db);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Could not open file '%1': %2")
                                 .arg(path_, QString::fromUtf8(sqlite3_errstr(rc))));
}

void SqliteConnection::Key(const QString& password) {
    if (password.isEmpty()) return;
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(db_.get(), key.constData(), static_cast<int>(key.size())) != SQLITE_OK)
        FailOpen();
}

void SqliteConnection::VerifyKey() {
    // The key is only tried when the first page is read; a wrong key and a
    // file that is no database look the same from here.
    try {
        Execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const EDatabaseError&) {
        const int rc = sqlite3_errcode(db_.get());
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) FailOpen();
        throw;
    }
}

void SqliteConnection::Tune() {
    // WAL lets a commit append to the log instead of rewriting pages through
    // a rollback journal, and NORMAL syncs only at checkpoints: a crash can
    // lose the last commits but never corrupts the file.
    Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void SqliteConnection::FailOpen() const {
    throw EDatabaseError(
        QStringLiteral("Not a valid password or not a database file: '%1'").arg(path_));
}
