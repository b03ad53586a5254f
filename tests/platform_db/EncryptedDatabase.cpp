// Creates an encrypted SQLite file with the program's two tables and keeps its own connection to
// it open for the object's whole life. Tests fill and inspect the file with Execute() and Scalar()
// over that connection, while OpenSet() hands out record sets that reach the same file through a
// connection text. Failures in the SQLite calls surface as std::runtime_error. The macro has to
// come before sqlite3.h, which declares sqlite3_key only when it is defined.
#define SQLITE_HAS_CODEC 1
#include "EncryptedDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

#include "database/Schema.h"

const QString EncryptedDatabase::kPassword = QStringLiteral("t3ab3qg4c9k9c1w5x3c");

namespace {

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

}  // namespace

void EncryptedDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

EncryptedDatabase::EncryptedDatabase() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(Path().toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands back a connection even when opening fails, and it still has to be closed. Owned
    // before the check, it is closed when Check() throws.
    db_.reset(db);
    Check(db, rc);
    const QByteArray key = kPassword.toUtf8();
    // The key must be set before the first statement touches the file, and its length is in UTF-8
    // bytes, not characters.
    Check(db, sqlite3_key(db, key.constData(), static_cast<int>(key.size())));
    // With a write-ahead log, record sets can read while this connection writes.
    Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    Execute(QString::fromUtf8(schema::kCreateCharacterTable));
    Execute(QString::fromUtf8(schema::kCreateCharacterIndexes));
    Execute(QString::fromUtf8(schema::kCreateSettingsTable));
}

EncryptedDatabase::~EncryptedDatabase() = default;

QString EncryptedDatabase::Path() const {
    return dir_.filePath(QStringLiteral("data0"));
}

QString EncryptedDatabase::ConnectionText(const QString& password) const {
    return ConnectionTextFor(dir_.path() + QStringLiteral("//data0"), password);
}

QString EncryptedDatabase::ConnectionTextFor(const QString& path, const QString& password) const {
    // The two-value arg() fills both places in one pass, so a %2 inside the path stays as it is.
    return QStringLiteral(
               "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False;"
               "Jet OLEDB:Database Password=%2")
        .arg(path, password);
}

std::unique_ptr<TADOQuery> EncryptedDatabase::OpenSet(const QString& text,
                                                      const QString& name) const {
    auto set = std::make_unique<TADOQuery>();
    set->setObjectName(name);
    set->SetConnectionString(ConnectionText());
    set->SQL().Add(text);
    set->Open();
    return set;
}

void EncryptedDatabase::Execute(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "sqlite3_exec failed";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

QVariant EncryptedDatabase::Scalar(const QString& sql) const {
    sqlite3_stmt* raw = nullptr;
    Check(db_.get(), sqlite3_prepare_v2(db_.get(), sql.toUtf8().constData(), -1, &raw, nullptr));
    // Finalizes the statement on each way out, the throw in Check() included.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const int rc = sqlite3_step(raw);
    Check(db_.get(), rc);
    if (rc != SQLITE_ROW || sqlite3_column_type(raw, 0) == SQLITE_NULL) return {};
    // Integers come back as qlonglong and other non-null values as text, so a stored 1.5 becomes
    // the string 1.5.
    if (sqlite3_column_type(raw, 0) == SQLITE_INTEGER)
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(raw, 0)));
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
}

void EncryptedDatabase::AddSampleRows() {
    // Names chosen to catch a parameter pasted into the text or used as a
    // LIKE pattern: '%', '_' and '"' must match only themselves.
    Execute(
        QStringLiteral("INSERT INTO 表1 VALUES (1, 1, '一', 'yi', '数字', 1, 3, 1);"
                       "INSERT INTO 表1 VALUES (2, 2, '二', 'er', '数字', 1, 3, 0);"
                       "INSERT INTO 表1 VALUES (3, 3, '三', 'san', '数字', 2, 4, 1);"
                       "INSERT INTO 表1 VALUES (4, 4, '5%', 'wu', '', 2, 4, 0);"
                       "INSERT INTO 表1 VALUES (5, 5, 'a_b', 'ab', '', 3, 5, 0);"
                       "INSERT INTO 表1 VALUES (6, 6, 'axb', 'axb', '', 3, 5, 0);"
                       "INSERT INTO 表1 VALUES (7, 7, 'say\"hi\"', 'say', '', 3, 5, 0);"
                       "INSERT INTO 表2 VALUES (1, 5, 2, 3, 0, 1024, 768, 60);"));
}

void EncryptedDatabase::AddCharacters(int count) {
    // One transaction around the loop saves a commit per row. For i = 7 the grade is 1 + 6 % 6 = 1
    // and the last column 7 % 2 = 1.
    Execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= count; ++i) {
        Execute(QStringLiteral("INSERT INTO 表1 VALUES (%1, %1, '字%1', 'f%1', '', %2, 3, %3)")
                    .arg(i)
                    .arg(1 + (i - 1) % 6)
                    .arg(i % 2));
    }
    Execute(QStringLiteral("COMMIT"));
}
