/*
 * Builds the encrypted database in a partial file and moves it over the target once it is
 * complete. Write owns the partial file and removes it on failure, while Fill creates the tables
 * and inserts the rows. OpensWith and ContentHash let a caller judge an existing file without
 * comparing bytes: the first tests the password, the second identifies rows, settings and table
 * definitions, and the password takes no part in it.
 */
#include "tools/programfolder/Data0Writer.h"

#include <QCryptographicHash>
#include <QFile>
#include <cstdio>

#include "database/Schema.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteTransaction.h"

namespace programfolder {

namespace {

const QString kInsertCharacter = QStringLiteral(
    "INSERT INTO 表1 (编号, 序号, 名称, 文件名, 类别, 年级, 秒数, 选中) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertSettings = QStringLiteral(
    "INSERT INTO 表2 (年级档, 次数, 选定错, 复读次数, 注意, 水平分辨率, 垂直分辨率, 刷新频率) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

// Binds the values in order and runs the statement once.
void Insert(SqliteStatement& insert, const QVariantList& values) {
    // SQLite numbers its parameters from 1, hence i + 1. The Reset below makes the statement ready
    // for the next row.
    for (int i = 0; i < values.size(); ++i) insert.Bind(i + 1, values[i]);
    insert.Step();
    insert.Reset();
}

// The order must match the column list of kInsertCharacter, since values are bound by position
// alone.
QVariantList CharacterValues(const CharacterRow& row) {
    return {row.number,   row.sequence, row.name,    row.fileName,
            row.category, row.grade,    row.seconds, row.selected};
}

// Serves both the insert and the hash, so a changed order must be matched in kInsertSettings and
// also changes the ContentHash.
std::vector<int> SettingsValues(const SettingsRow& s) {
    return {s.rangeLevel, s.runCount,    s.selectedCount, s.repeatCount,
            s.notice,     s.screenWidth, s.screenHeight,  s.refreshRate};
}

}  // namespace

void Data0Writer::Write(const QString& path, const std::vector<CharacterRow>& characters,
                        const SettingsRow& settings, const QString& password) {
    const QString partial = path + QStringLiteral(".partial");
    // Fill opens its file with CreateIfMissing, so a partial file left by an interrupted run has
    // to go first for the tables to be created in an empty database.
    QFile::remove(partial);
    try {
        Fill(partial, characters, settings, password);
    } catch (...) {
        QFile::remove(partial);
        // SQLite keeps its rollback journal under this suffix, and a failure in mid-transaction
        // can leave one behind.
        QFile::remove(partial + QStringLiteral("-journal"));
        throw;
    }
    // rename() replaces the old file in one step; QFile::rename would refuse.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(partial);
        throw DatabaseWriteError(
            qPrintable(path + QStringLiteral(": cannot put the new file in place")));
    }
}

void Data0Writer::Fill(const QString& path, const std::vector<CharacterRow>& characters,
                       const SettingsRow& settings, const QString& password) {
    // The connection is local to Fill, so it is gone before Write renames the file.
    SqliteConnection db(path, password, SqliteConnection::OpenMode::CreateIfMissing);
    // A single file: the program chooses its own journal mode when it opens it.
    db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db.Execute(QString::fromUtf8(schema::kCreateCharacterTable));
    db.Execute(QString::fromUtf8(schema::kCreateCharacterIndexes));
    db.Execute(QString::fromUtf8(schema::kCreateSettingsTable));
    // One transaction covers the character rows and the settings row, which spares SQLite a
    // separate commit for each insert. It must be committed explicitly, after the last one.
    SqliteTransaction transaction(db);
    SqliteStatement insert = db.Prepare(kInsertCharacter);
    for (const CharacterRow& row : characters) Insert(insert, CharacterValues(row));
    SqliteStatement insertSettings = db.Prepare(kInsertSettings);
    QVariantList values;
    for (int value : SettingsValues(settings)) values.append(value);
    Insert(insertSettings, values);
    transaction.Commit();
}

bool Data0Writer::OpensWith(const QString& path, const QString& password) {
    if (!QFile::exists(path)) return false;
    try {
        // Opening proves the key by reading the schema.
        SqliteConnection db(path, password);
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

QByteArray Data0Writer::ContentHash(const std::vector<CharacterRow>& characters,
                                    const SettingsRow& settings) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const CharacterRow& r : characters) {
        // Tabs keep neighbouring fields apart: number 1 with sequence 12 would otherwise hash like
        // 11 with 2. Rows are hashed in the order given, so reordering them changes the result.
        const QStringList fields{QString::number(r.number),
                                 QString::number(r.sequence),
                                 r.name,
                                 r.fileName,
                                 r.category,
                                 QString::number(r.grade),
                                 QString::number(r.seconds),
                                 QString::number(r.selected)};
        hash.addData((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
    for (int value : SettingsValues(settings)) hash.addData(QByteArray::number(value) + '\t');
    // With the table definitions included, a schema change alters the hash even when the rows are
    // the same.
    hash.addData(QByteArrayView(schema::kCreateCharacterTable));
    hash.addData(QByteArrayView(schema::kCreateSettingsTable));
    return hash.result().toHex();
}

}  // namespace programfolder
