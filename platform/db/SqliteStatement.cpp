// Wraps one prepared SQLite statement, from its SQL text to the values of its rows. The
// constructor prepares the text, Bind fills the parameters, Step moves from row to row and Value
// reads the row it stands on; Reset allows another round. Result codes go through Check to the
// connection, which must therefore outlive the statement, while Fail refuses texts that SQLite
// itself would accept.
#define SQLITE_HAS_CODEC 1
#include "platform/db/SqliteStatement.h"

#include <sqlite3.h>

#include "platform/db/EDatabaseError.h"
#include "platform/db/SqliteConnection.h"

namespace {

bool OnlyBlanks(const QString& tail) {
    for (const QChar c : tail) {
        if (c != u';' && !c.isSpace()) return false;
    }
    return true;
}

}  // namespace

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const noexcept {
    // Gives back the code of the last step, which Step has already checked.
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(const SqliteConnection& connection, const QString& text,
                                 QString context, QString* rest)
    : connection_(&connection), context_(std::move(context)) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // On an error sqlite3_prepare_v2 sets the statement to null, so a throw here leaks nothing.
    Check(sqlite3_prepare_v2(connection.Handle(), utf8.constData(), static_cast<int>(utf8.size()),
                             &statement, &tail));
    statement_.reset(statement);
    // The tail points into utf8, so the rest is copied out while that buffer lives. For "SELECT 1;
    // SELECT 2" the tail starts 9 bytes in, and `rest` gets "SELECT 2".
    const QString after =
        tail ? QString::fromUtf8(tail, utf8.constData() + utf8.size() - tail) : QString();
    if (rest) {
        *rest = after.trimmed();
        return;
    }
    if (!statement_) Fail(QStringLiteral("No SQL statement was given"));
    // A comment after the ';' is refused too, as only blanks and more semicolons pass.
    if (!OnlyBlanks(after)) Fail(QStringLiteral("Characters found after end of SQL statement"));
}

int SqliteStatement::ParameterCount() const {
    return sqlite3_bind_parameter_count(statement_.get());
}

QString SqliteStatement::ParameterName(int index) const {
    const char* name = sqlite3_bind_parameter_name(statement_.get(), index);
    // Skips the one-character prefix: ":id" gives "id", and "?5" gives "5".
    return name ? QString::fromUtf8(name + 1) : QString();
}

void SqliteStatement::Bind(int index, const QVariant& value) {
    sqlite3_stmt* s = statement_.get();
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            return Check(sqlite3_bind_null(s, index));
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return Check(sqlite3_bind_int64(s, index, value.toLongLong()));
        case QMetaType::Double:
            return Check(sqlite3_bind_double(s, index, value.toDouble()));
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT has SQLite take its own copy, since `bytes` is gone when Bind
            // returns.
            return Check(
                sqlite3_bind_blob64(s, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT));
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            return Check(sqlite3_bind_text64(s, index, utf8.constData(), utf8.size(),
                                             SQLITE_TRANSIENT, SQLITE_UTF8));
        }
    }
}

bool SqliteStatement::Step() {
    // A text of only blanks or comments prepares to no statement at all.
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_.get());
    // Check throws on an error, so false below means the end of the statement and never a failure.
    Check(rc);
    return rc == SQLITE_ROW;
}

void SqliteStatement::Reset() {
    Check(sqlite3_reset(statement_.get()));
    Check(sqlite3_clear_bindings(statement_.get()));
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(statement_.get());
}

QString SqliteStatement::ColumnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(statement_.get(), column));
}

bool SqliteStatement::ColumnIsInteger(int column) const {
    // SQLite's own affinity rule: any declared type containing "INT".
    const char* declared = sqlite3_column_decltype(statement_.get(), column);
    // An expression such as count(*) has no declared type and so does not count as integer.
    return declared && QByteArray(declared).toUpper().contains("INT");
}

QVariant SqliteStatement::Value(int column) const {
    sqlite3_stmt* s = statement_.get();
    // The type belongs to the value, not to the column, so two rows may give different types for
    // one column.
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(s, column));
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
            return QVariant(QByteArray(bytes, sqlite3_column_bytes(s, column)));
        }
        default: {
            // The text is fetched before its length: the fetch may convert the value, and the
            // length must be that of the UTF-8 form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(s, column)));
        }
    }
}

void SqliteStatement::Check(int rc) const {
    connection_->Check(rc, context_);
}

void SqliteStatement::Fail(const QString& text) const {
    throw EDatabaseError(context_ + QStringLiteral(": ") + text);
}
