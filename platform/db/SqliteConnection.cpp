#define SQLITE_HAS_CODEC 1
#include "platform/db/SqliteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/EDatabaseError.h"
#include "platform/db/SqliteCodeName.h"

namespace {

// Long enough to ride out another record set's commit, short enough that a
// stuck lock still reaches the user as an error.
constexpr int kBusyTimeoutMs = 5000;

// Asked with the effective ids, which are the ones the kernel checks when a
// file is opened; a read-only mount or an immutable file also says no.
bool MayWrite(const QString& path) {
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

void SqliteConnection::Closer::operator()(sqlite3* db) const noexcept {
    // Statements are finalized before their connection goes, so this only
    // fails on a misuse we would rather not turn into a throwing destructor.
    sqlite3_close_v2(db);
}

SqliteConnection::SqliteConnection(const QString& path, const QString& password, OpenMode mode)
    : path_(path) {
    OpenFile(mode);
    Key(password);
    Check(sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs), QStringLiteral("set the busy timeout"));
    VerifyKey();
}

SqliteStatement SqliteConnection::Prepare(const QString& text, const QString& context) {
    return SqliteStatement(*this, text, context.isEmpty() ? text : context);
}

void SqliteConnection::Execute(const QString& text) {
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        SqliteStatement statement(*this, rest, rest, &rest);
        while (statement.Step()) {
        }
    }
}

int SqliteConnection::Changes() const {
    return sqlite3_changes(db_.get());
}

void SqliteConnection::PreferWriteAheadLog() {
    if (!Writable()) return;
    Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

bool SqliteConnection::Writable() const {
    return sqlite3_db_readonly(db_.get(), "main") == 0 && MayWrite(path_) && MayWrite(Folder());
}

void SqliteConnection::Check(int rc, const QString& context) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    // After a failed open the handle may hold no message of its own.
    const char* text = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
    throw EDatabaseError(
        QStringLiteral("%1 (%2): %3%4")
            .arg(context, SqliteCodeName(rc), QString::fromUtf8(text), WritableHint(rc)));
}

void SqliteConnection::OpenFile(OpenMode mode) {
    const QFileInfo file(path_);
    if (mode == OpenMode::ExistingFile) {
        if (!file.exists())
            throw EDatabaseError(QStringLiteral("Could not find file '%1'.").arg(path_));
        // SQLite takes a zero-length file for an empty database and would
        // write a fresh header into it; a data file is never empty.
        if (!file.isFile() || file.size() == 0) FailOpen();
    }
    const int flags =
        SQLITE_OPEN_READWRITE | (mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path_).constData(), &db, flags, nullptr);
    db_.reset(db);
    Check(rc, QStringLiteral("open '%1'").arg(path_));
}

void SqliteConnection::Key(const QString& password) {
    if (password.isEmpty()) return;
    const QByteArray key = password.toUtf8();
    // The context names the file only: the key never reaches a message.
    Check(sqlite3_key(db_.get(), key.constData(), static_cast<int>(key.size())),
          QStringLiteral("key '%1'").arg(path_));
}

void SqliteConnection::VerifyKey() {
    // The key is only tried when the first page is read; a wrong key and a
    // file that is no database look the same from here.
    try {
        SqliteStatement schema = Prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"),
                                         QStringLiteral("open '%1'").arg(path_));
        while (schema.Step()) {
        }
    } catch (const EDatabaseError&) {
        const int rc = sqlite3_errcode(db_.get());
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) FailOpen();
        throw;
    }
}

QString SqliteConnection::Folder() const {
    return QFileInfo(path_).absolutePath();
}

// SQLite says "unable to open database file" both for a missing journal it
// could not create and for a log it could not open; when the cause is a
// folder or file this process may not write, say so and name it.
QString SqliteConnection::WritableHint(int rc) const {
    const int primary = rc & 0xff;
    if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN) return {};
    if (!MayWrite(Folder()))
        return QStringLiteral("; the folder '%1' must be writable").arg(Folder());
    if (!MayWrite(path_) || (db_ && sqlite3_db_readonly(db_.get(), "main") == 1))
        return QStringLiteral("; '%1' in the folder '%2' must be writable")
            .arg(QFileInfo(path_).fileName(), Folder());
    return {};
}

void SqliteConnection::FailOpen() const {
    throw EDatabaseError(
        QStringLiteral("Not a valid password or not a database file: '%1'").arg(path_));
}
