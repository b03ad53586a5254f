#define SQLITE_HAS_CODEC 1
#include "platform/db/SqliteTransaction.h"

#include <sqlite3.h>

#include <QString>

#include "platform/db/SqliteConnection.h"

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    connection_.Execute(QStringLiteral("BEGIN"));
}

SqliteTransaction::~SqliteTransaction() {
    // No throw from here: SQLite may already have rolled back on the error
    // that brought us here, and then ROLLBACK only reports that none is open.
    if (open_) sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
    connection_.Execute(QStringLiteral("COMMIT"));
    open_ = false;
}
