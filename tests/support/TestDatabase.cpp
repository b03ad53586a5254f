#include "tests/support/TestDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "database/Schema.h"

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

void Check(int rc, sqlite3* db, const char* step) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(std::string(step) + ": " + sqlite3_errmsg(db));
}

Database Open(const QString& path, const QString& password, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    Database db(raw);
    Check(rc, raw, "open");
    const QByteArray key = password.toUtf8();
    Check(sqlite3_key(raw, key.constData(), key.size()), raw, "key");
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

void Bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (value.isNull())
        sqlite3_bind_null(statement, index);
    else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(statement, index, value.toLongLong());
    else
        sqlite3_bind_text(statement, index, value.toString().toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
}

QVariant Column(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, column)));
        default:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    }
}

std::vector<QVariantList> Run(sqlite3* db, const QString& sql, const QVariantList& arguments) {
    sqlite3_stmt* raw = nullptr;
    Check(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr), db, "prepare");
    Statement statement(raw);
    for (int i = 0; i < arguments.size(); ++i) Bind(raw, i + 1, arguments[i]);
    std::vector<QVariantList> rows;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(raw); ++c) row.append(Column(raw, c));
        rows.push_back(row);
    }
    Check(rc, db, "step");
    return rows;
}

}  // namespace

void TestDatabase::Create(const QString& path, const QString& password,
                          const std::vector<CharacterRow>& characters,
                          const SettingsRow& settings) {
    Database db = Open(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Check(sqlite3_exec(db.get(), schema::kCreateCharacterTable, nullptr, nullptr, nullptr),
          db.get(), "create");
    Check(sqlite3_exec(db.get(), schema::kCreateCharacterIndexes, nullptr, nullptr, nullptr),
          db.get(), "index");
    Check(sqlite3_exec(db.get(), schema::kCreateSettingsTable, nullptr, nullptr, nullptr), db.get(),
          "create");
    Run(db.get(), QStringLiteral("BEGIN"), {});
    for (const CharacterRow& c : characters)
        Run(db.get(), QStringLiteral("INSERT INTO 表1 VALUES (?,?,?,?,?,?,?,?)"),
            {c.number, c.runningNumber, c.name, c.fileName, c.category, c.grade, c.seconds,
             c.selected});
    Run(db.get(), QStringLiteral("INSERT INTO 表2 VALUES (?,?,?,?,?,?,?,?)"),
        {settings.rangeLevel, settings.runs, settings.selectedCount, settings.repeatCount,
         settings.attention, settings.width, settings.height, settings.rate});
    Run(db.get(), QStringLiteral("COMMIT"), {});
}

std::vector<QVariantList> TestDatabase::Query(const QString& path, const QString& password,
                                              const QString& sql, const QVariantList& arguments) {
    Database db = Open(path, password, SQLITE_OPEN_READWRITE);
    return Run(db.get(), sql, arguments);
}

void TestDatabase::Execute(const QString& path, const QString& password, const QString& sql,
                           const QVariantList& arguments) {
    Query(path, password, sql, arguments);
}
