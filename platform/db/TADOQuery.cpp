/*
 * Runs a query, keeps its rows in memory and lets a caller walk and edit them. Opening prepares
 * the text, binds the parameters, reads the rows and ties the fields to the columns; the statement
 * is then gone, and moving only changes an index into the kept rows. Changes to the current record
 * gather as pending values until Post writes them to the file by rowid and then copies them into
 * the rows. A move posts an open edit first, while closing drops it.
 */
#include "platform/db/TADOQuery.h"

#include <map>
#include <optional>

#include "platform/db/ConnectionString.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/KeyedSelect.h"
#include "platform/db/ResultRows.h"
#include "platform/db/SqliteConnection.h"

// The keys of `pending` and the positions in `fields` are both column numbers of `rows`, so the
// three must be replaced together.
struct TADOQuery::Impl {
    QString connectionText;
    // Keying a connection costs a key derivation, so it lives as long as
    // the set keeps the same connection text.
    std::unique_ptr<SqliteConnection> connection;
    std::map<QString, QVariant> params;
    ResultRows rows;
    QString table;  // the table posts go to; empty for a read-only set
    int current = -1;
    std::map<int, QVariant> pending;  // column -> value not yet posted
    // Every field ever handed out stays alive, so a caller's pointer never
    // dangles across a re-query; fields not in the open result are unbound.
    std::vector<std::unique_ptr<TField>> fieldStore;
    std::vector<TField*> fields;
};

TADOQuery::TADOQuery(QObject* owner) : QObject(owner), d_(std::make_unique<Impl>()) {
    // A new text forgets the parameter values, so a caller sets the text first and the parameters
    // after it.
    sql_.OnChange = [this] {
        Close();
        d_->params.clear();
    };
}

TADOQuery::~TADOQuery() = default;

QString TADOQuery::ConnectionString() const {
    return d_->connectionText;
}

void TADOQuery::SetConnectionString(const QString& text) {
    if (text == d_->connectionText) return;
    if (active_) Fail(QStringLiteral("Cannot perform this operation on an open dataset"));
    d_->connectionText = text;
    // The new text is not tried here: the next call of Connection opens it, and a bad path or
    // password shows only then.
    d_->connection.reset();
}

void TADOQuery::SetParamValue(const QString& name, const QVariant& value) {
    // Names are kept without the colon, as ParameterName returns them, so ":id" and "id" set the
    // same parameter.
    d_->params[name.startsWith(u':') ? name.mid(1) : name] = value;
}

void TADOQuery::SetActive(bool active) {
    // Closing a closed set ends here, so it emits no contentsChanged.
    if (active == active_) return;
    if (!active) return CloseResult();
    try {
        OpenResult();
    } catch (const EDatabaseError& error) {
        RethrowWithoutPassword(error);
    }
}

// The steps that check the query and its result work on locals, and the set's own state is
// replaced only after CheckFieldNames. An open that fails in them leaves the set closed, with no
// half-loaded result.
void TADOQuery::OpenResult() {
    QString table;
    SqliteStatement statement = PrepareResult(sql_.Text(), table);
    BindParameters(statement);
    ResultRows rows = ResultRows::Read(statement, !table.isEmpty());
    CheckFieldNames(rows);
    d_->rows = std::move(rows);
    d_->table = table;
    d_->pending.clear();
    // Needs the new rows in place, since it reads their columns.
    BindFields();
    active_ = true;
    editing_ = false;
    const bool empty = d_->rows.RowCount() == 0;
    // Three rows give current 0, Bof true and Eof false; no rows give current -1 and both flags
    // true.
    d_->current = empty ? -1 : 0;
    bof_ = true;
    eof_ = empty;
    // Emitted last, so that a listener finds rows, fields and cursor already in agreement.
    emit contentsChanged();
}

SqliteStatement TADOQuery::PrepareResult(const QString& text, QString& table) {
    SqliteConnection& connection = Connection();
    const QString context = Context(QStringLiteral("open \"%1\"").arg(text));
    // A text that cannot take the rowid (a join, a union) still opens, read-only.
    if (const std::optional<KeyedSelect> keyed = KeyedSelect::Parse(text)) {
        // If the keyed text cannot be prepared, the plain text is tried below with `table` still
        // empty. A real mistake in the query then fails there and is reported for the text as the
        // caller wrote it.
        try {
            SqliteStatement statement = connection.Prepare(keyed->Text(), context);
            table = keyed->Table();
            return statement;
        } catch (const EDatabaseError&) {
        }
    }
    SqliteStatement statement = connection.Prepare(text, context);
    // A statement without columns, such as an UPDATE, is refused before its first step, so it
    // changes nothing.
    if (statement.ColumnCount() == 0)
        Fail(QStringLiteral("CommandText does not return a result set"));
    return statement;
}

void TADOQuery::BindParameters(SqliteStatement& statement) const {
    // SQLite numbers parameters from 1, and a name used twice has one number. Values set for names
    // the text does not use are ignored.
    for (int i = 1; i <= statement.ParameterCount(); ++i) {
        const auto value = d_->params.find(statement.ParameterName(i));
        if (value == d_->params.end())
            Fail(QStringLiteral("No value given for parameter %1").arg(i));
        statement.Bind(i, value->second);
    }
}

void TADOQuery::CheckFieldNames(const ResultRows& rows) const {
    for (const QString& name : fieldNames_) {
        if (rows.ColumnIndex(name) < 0) Fail(QStringLiteral("Field '%1' not found").arg(name));
    }
}

void TADOQuery::BindFields() {
    // Unbinds the old fields first, so one whose column is not in the new result stays at -1.
    for (TField* field : d_->fields) field->Rebind(-1, field->IsInteger());
    d_->fields.clear();
    const auto& columns = d_->rows.Columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        TField* field = nullptr;
        for (const auto& stored : d_->fieldStore) {
            // A field is found again by its exact name, wherever its column now stands: if "name"
            // moves from column 2 to column 0, the caller's pointer stays good and is rebound to
            // 0.
            if (stored->FieldName() == columns[c].name) field = stored.get();
        }
        if (!field)
            field = d_->fieldStore
                        .emplace_back(std::make_unique<TField>(*this, -1, columns[c].name, false))
                        .get();
        field->Rebind(static_cast<int>(c), columns[c].isInteger);
        d_->fields.push_back(field);
    }
}

void TADOQuery::CloseResult() {
    active_ = false;
    editing_ = false;
    // An edit not yet posted is dropped here, unlike on a move, which posts it.
    d_->pending.clear();
    d_->rows = ResultRows();
    d_->current = -1;
    bof_ = eof_ = true;
    for (TField* field : d_->fields) field->Rebind(-1, field->IsInteger());
    d_->fields.clear();
    emit contentsChanged();
}

void TADOQuery::First() {
    CheckBrowseMode();
    const bool empty = RecordCount() == 0;
    SetCursor(empty ? -1 : 0, true, empty);
}

void TADOQuery::Last() {
    CheckBrowseMode();
    const int count = RecordCount();
    // Without rows this gives index -1 and sets both flags, the same state as opening an empty
    // result.
    SetCursor(count - 1, count == 0, true);
}

void TADOQuery::Next() {
    CheckBrowseMode();
    if (eof_) return;
    // Past the last row the cursor stays and only Eof changes: with 3 rows, Next from row 1 goes
    // to row 2, and Next from row 2 stays there and sets Eof. Prior mirrors this with Bof.
    const bool atLast = d_->current + 1 >= RecordCount();
    SetCursor(atLast ? d_->current : d_->current + 1, false, atLast);
}

void TADOQuery::Prior() {
    CheckBrowseMode();
    if (bof_) return;
    const bool atFirst = d_->current <= 0;
    SetCursor(atFirst ? d_->current : d_->current - 1, atFirst, false);
}

int TADOQuery::RecNo() const {
    return d_->current;
}

void TADOQuery::MoveTo(int index) {
    CheckBrowseMode();
    if (index < 0 || index >= RecordCount())
        Fail(QStringLiteral("Record %1 does not exist").arg(index));
    // Row 0 gets no Bof either; a Prior from there sets it without moving.
    SetCursor(index, false, false);
}

int TADOQuery::RecordCount() const {
    return d_->rows.RowCount();
}

// Index and flags change together before the signal, so a listener never sees one without the
// others.
void TADOQuery::SetCursor(int index, bool bof, bool eof) {
    d_->current = index;
    bof_ = bof;
    eof_ = eof;
    emit cursorMoved();
}

// A move away from a record being edited posts it first, so no change is
// lost silently; an empty edit just ends.
void TADOQuery::CheckBrowseMode() {
    CheckActive();
    // If Post throws, the caller's move is abandoned before the cursor has changed.
    if (editing_) Post();
}

void TADOQuery::Edit() {
    CheckActive();
    if (editing_) return;
    // A row without a key cannot be named in the UPDATE, so it is read-only even in a set that has
    // a table.
    if (d_->table.isEmpty() || (d_->current >= 0 && d_->rows.Key(d_->current).isNull()))
        Fail(QStringLiteral("Cannot modify a read-only dataset"));
    if (d_->current < 0) Fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    editing_ = true;
}

void TADOQuery::Post() {
    CheckActive();
    if (!editing_) Fail(QStringLiteral("Dataset not in edit or insert mode"));
    if (!d_->pending.empty()) {
        try {
            WritePending();
        } catch (const EDatabaseError& error) {
            RethrowWithoutPassword(error);
        }
    }
    // Reached only once the file holds the values. The query is not run again, so the row keeps
    // its place even if its new values no longer fit the sort order or the WHERE clause.
    for (const auto& [column, value] : d_->pending) d_->rows.SetCell(d_->current, column, value);
    d_->pending.clear();
    editing_ = false;
    emit contentsChanged();
}

void TADOQuery::Cancel() {
    d_->pending.clear();
    editing_ = false;
}

// One UPDATE in its own implicit transaction: the row is written whole or
// not at all, and a failure leaves the set in editing with its changes.
void TADOQuery::WritePending() {
    QStringList assignments;
    for (const auto& [column, value] : d_->pending) {
        QString name = d_->rows.Columns()[column].name;
        // Quotes the name as an SQL identifier, doubling any quote in it: a"b becomes "a""b"=?.
        assignments.append(u'"' + name.replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                           QStringLiteral("\"=?"));
    }
    // Both texts go in through one call of arg, so a "%1" or "%2" inside a name is not taken for a
    // placeholder.
    SqliteStatement update = Connection().Prepare(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(d_->table, assignments.join(u", ")),
        Context(QStringLiteral("post to %1").arg(d_->table)));
    int index = 1;
    // The same map in the same order as above, so each value meets its own "?". With columns 1 and
    // 3 pending, they bind as 1 and 2, and the rowid as 3.
    for (const auto& [column, value] : d_->pending) update.Bind(index++, value);
    update.Bind(index, d_->rows.Key(d_->current));
    update.Step();
    // An UPDATE that matches no row is a success to SQLite. The WHERE tests only the rowid, so a
    // count of 0 means that the row itself is gone.
    if (Connection().Changes() == 0)
        Fail(
            QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                           "since it was last read."));
}

TField* TADOQuery::FieldByName(const QString& name) {
    CheckActive();
    for (TField* field : d_->fields) {
        // Lookup ignores case, and the first match in result order wins.
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field;
    }
    Fail(QStringLiteral("Field '%1' not found").arg(name));
}

int TADOQuery::FieldCount() const {
    return static_cast<int>(d_->fields.size());
}

TField* TADOQuery::Field(int index) {
    if (index < 0 || index >= FieldCount())
        Fail(QStringLiteral("List index out of bounds (%1)").arg(index));
    return d_->fields[index];
}

QVariant TADOQuery::CellValue(int row, int column) const {
    const bool inside = row >= 0 && row < RecordCount() && column >= 0 && column < FieldCount();
    if (!inside) return {};
    const auto pending = d_->pending.find(column);
    // The pending value hides the stored one, so a grid shows an edit before it is posted.
    if (row == d_->current && pending != d_->pending.end()) return pending->second;
    return d_->rows.Cell(row, column);
}

bool TADOQuery::HasCurrentRecord() const {
    return active_ && d_->current >= 0;
}

QVariant TADOQuery::CurrentValue(int column) const {
    return HasCurrentRecord() ? CellValue(d_->current, column) : QVariant();
}

int TADOQuery::CheckWritable(const TField& field) const {
    CheckActive();
    if (!editing_) Fail(QStringLiteral("Dataset not in edit or insert mode"));
    // Looked up by name in the open result, so a field kept from an earlier query is refused when
    // its column is gone.
    const int column = d_->rows.ColumnIndex(field.FieldName());
    if (column < 0) Fail(QStringLiteral("Field '%1' not found").arg(field.FieldName()));
    return column;
}

void TADOQuery::SetPendingValue(const TField& field, const QVariant& value) {
    // CheckWritable throws before the map is touched; a second change to the same column replaces
    // the first.
    d_->pending[CheckWritable(field)] = value;
}

SqliteConnection& TADOQuery::Connection() {
    if (!d_->connection) {
        // The leading "::" is needed because the method ConnectionString hides the class of that
        // name here.
        const ::ConnectionString settings = ::ConnectionString::Parse(d_->connectionText);
        if (settings.DataSource().isEmpty())
            Fail(QStringLiteral("The connection string names no data source"));
        auto connection =
            std::make_unique<SqliteConnection>(settings.DataSource(), settings.Password());
        connection->PreferWriteAheadLog();
        // Stored only when fully set up, so after a failure the next call starts afresh.
        d_->connection = std::move(connection);
    }
    return *d_->connection;
}

void TADOQuery::CheckActive() const {
    if (!active_) Fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

QString TADOQuery::Context(const QString& step) const {
    return objectName().isEmpty() ? step : objectName() + QStringLiteral(": ") + step;
}

void TADOQuery::Fail(const QString& text) const {
    throw EDatabaseError(Context(text));
}

// Every message is built without the password, but a path taken from a
// connection text its writer did not quote could still hold the rest of it.
void TADOQuery::RethrowWithoutPassword(const EDatabaseError& error) const {
    const QString password = ::ConnectionString::Parse(d_->connectionText).Password();
    // The test for an empty password is needed: an empty text is found in any message, and
    // replacing it would put stars between the characters.
    if (password.isEmpty() || !error.Message().contains(password)) throw error;
    QString message = error.Message();
    throw EDatabaseError(message.replace(password, QStringLiteral("***")));
}
