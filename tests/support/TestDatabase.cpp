/*
 * Lays down and reads back database rows for tests, either through an object that keeps one
 * connection open or through static calls that open one just for the call. Both constructors open
 * the file and create the tables where needed; queries with arguments then meet in RowsOf, which
 * binds, steps and collects. The connection is declared after the temporary folder, so it closes
 * before that folder is removed.
 */
#include "tests/support/TestDatabase.h"

#include <QFileInfo>

#include "database/Schema.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/SqliteStatement.h"
#include "platform/db/SqliteTransaction.h"

const QString TestDatabase::kPassword = QStringLiteral("t3ab3qg4c9k9c1w5x3c");

namespace {

// SQLite numbers parameters from 1 but columns from 0, hence the i + 1 here and the plain c below.
// A statement that yields no rows is still carried out by the first Step, and the result is empty.
std::vector<QVariantList> RowsOf(SqliteConnection& connection, const QString& sql,
                                 const QVariantList& arguments) {
    SqliteStatement statement = connection.Prepare(sql);
    for (int i = 0; i < arguments.size(); ++i) statement.Bind(i + 1, arguments[i]);
    std::vector<QVariantList> rows;
    while (statement.Step()) {
        QVariantList row;
        for (int c = 0; c < statement.ColumnCount(); ++c) row.append(statement.Value(c));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The in-place argument is what creates the temporary folder; a default-constructed optional would
// hold none. WAL mode is stored in the database file, so connections opened later use it too.
TestDatabase::TestDatabase() : dir_(std::in_place) {
    connection_ =
        std::make_unique<SqliteConnection>(dir_->filePath(QStringLiteral("data0")), kPassword,
                                           SqliteConnection::OpenMode::CreateIfMissing);
    Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    CreateTables();
}

TestDatabase::TestDatabase(const QString& path, const QString& password) {
    // Must be asked before connecting, since CreateIfMissing can bring the file into being and the
    // tables would then never be made.
    const bool missing = !QFileInfo::exists(path);
    connection_ = std::make_unique<SqliteConnection>(path, password,
                                                     SqliteConnection::OpenMode::CreateIfMissing);
    if (missing) CreateTables();
}

// The character table comes before the indexes, which can only be created on an existing table.
void TestDatabase::CreateTables() {
    Execute(QString::fromUtf8(schema::kCreateCharacterTable));
    Execute(QString::fromUtf8(schema::kCreateCharacterIndexes));
    Execute(QString::fromUtf8(schema::kCreateSettingsTable));
}

QString TestDatabase::Folder() const {
    return QFileInfo(Path()).absolutePath();
}

QString TestDatabase::ConnectionText(const QString& password) const {
    return ConnectionTextFor(Folder() + QStringLiteral("//data0"), password);
}

// Path and password are quoted because either may hold characters that mean something in a
// connection string, such as the quote and blank in ProgramFolderFixture's folder name.
QString TestDatabase::ConnectionTextFor(const QString& path, const QString& password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           ConnectionString::Quote(path) +
           QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=") +
           ConnectionString::Quote(password);
}

// Takes ConnectionText() with its defaults, so the file has to be named data0 and keyed with
// kPassword. The connection string and the SQL must both be set before Open.
std::unique_ptr<TADOQuery> TestDatabase::OpenSet(const QString& text, const QString& name) const {
    auto set = std::make_unique<TADOQuery>();
    set->setObjectName(name);
    set->SetConnectionString(ConnectionText());
    set->SQL().Add(text);
    set->Open();
    return set;
}

std::vector<QVariantList> TestDatabase::Rows(const QString& sql, const QVariantList& arguments) {
    return RowsOf(*connection_, sql, arguments);
}

void TestDatabase::Execute(const QString& sql) {
    connection_->Execute(sql);
}

QVariant TestDatabase::Scalar(const QString& sql) {
    const std::vector<QVariantList> rows = Rows(sql);
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().front();
}

// One prepared statement serves all rows, and a single commit after the last one stores them
// together. The INSERT names no columns, so the eight values must stand in the table's column
// order.
void TestDatabase::Insert(const std::vector<CharacterRow>& characters) {
    SqliteTransaction transaction(*connection_);
    SqliteStatement insert =
        connection_->Prepare(QStringLiteral("INSERT INTO 表1 VALUES (?,?,?,?,?,?,?,?)"));
    for (const CharacterRow& c : characters) {
        const QVariantList values{c.number,   c.runningNumber, c.name,    c.fileName,
                                  c.category, c.grade,         c.seconds, c.selected};
        for (int i = 0; i < values.size(); ++i) insert.Bind(i + 1, values[i]);
        insert.Step();
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        insert.Reset();
    }
    transaction.Commit();
}

// Goes through Rows because the member Execute takes no arguments; the empty result is dropped.
void TestDatabase::Insert(const SettingsRow& s) {
    Rows(QStringLiteral("INSERT INTO 表2 VALUES (?,?,?,?,?,?,?,?)"),
         {s.rangeLevel, s.runs, s.selectedCount, s.repeatCount, s.attention, s.width, s.height,
          s.rate});
}

// Row 6 is the decoy for row 5: as a LIKE pattern, a_b would find axb as well.
void TestDatabase::AddSampleRows() {
    // Names chosen to catch a parameter pasted into the text or used as a
    // LIKE pattern: '%', '_' and '"' must match only themselves.
    Insert(std::vector<CharacterRow>{{1, 1, "一", "yi", "数字", 1, 3, 1},
                                     {2, 2, "二", "er", "数字", 1, 3, 0},
                                     {3, 3, "三", "san", "数字", 2, 4, 1},
                                     {4, 4, "5%", "wu", "", 2, 4, 0},
                                     {5, 5, "a_b", "ab", "", 3, 5, 0},
                                     {6, 6, "axb", "axb", "", 3, 5, 0},
                                     {7, 7, "say\"hi\"", "say", "", 3, 5, 0}});
    Insert(SettingsRow{1, 5, 2, 3, 0, 1024, 768, 60});
}

void TestDatabase::AddCharacters(int count) {
    std::vector<CharacterRow> rows;
    // Grades cycle: i = 6 gives 1 + 5 % 6 = 6 and i = 7 gives 1 + 6 % 6 = 1. Odd numbers are
    // selected, even ones are not.
    for (int i = 1; i <= count; ++i)
        rows.push_back({i, i, QStringLiteral("字%1").arg(i), QStringLiteral("f%1").arg(i),
                        QString(), 1 + (i - 1) % 6, 3, i % 2});
    Insert(rows);
}

// On a file that already exists no tables are made and the rows are added to those present. The
// connection closes on return, before the caller opens the file.
void TestDatabase::Create(const QString& path, const QString& password,
                          const std::vector<CharacterRow>& characters,
                          const SettingsRow& settings) {
    TestDatabase db(path, password);
    db.Insert(characters);
    db.Insert(settings);
}

// The rows are copied out and the statement destroyed before the connection closes.
std::vector<QVariantList> TestDatabase::Query(const QString& path, const QString& password,
                                              const QString& sql, const QVariantList& arguments) {
    SqliteConnection connection(path, password);
    return RowsOf(connection, sql, arguments);
}

// Unlike the member Execute, this runs a single statement, but one that can take arguments.
void TestDatabase::Execute(const QString& path, const QString& password, const QString& sql,
                           const QVariantList& arguments) {
    Query(path, password, sql, arguments);
}
