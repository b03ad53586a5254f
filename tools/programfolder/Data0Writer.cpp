#include "tools/programfolder/Data0Writer.h"

#include <QCryptographicHash>
#include <QFile>
#include <cstdio>

#include "database/Schema.h"
#include "tools/programfolder/SqliteDatabase.h"

namespace programfolder {

namespace {

constexpr const char* kInsertCharacter =
    "INSERT INTO 表1 (编号, 序号, 名称, 文件名, 类别, 年级, 秒数, 选中) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kInsertSettings =
    "INSERT INTO 表2 (年级档, 次数, 选定错, 复读次数, 注意, 水平分辨率, 垂直分辨率, 刷新频率) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

void BindCharacter(SqliteStatement& insert, const CharacterRow& row) {
    insert.Bind(1, row.number);
    insert.Bind(2, row.sequence);
    insert.Bind(3, row.name);
    insert.Bind(4, row.fileName);
    insert.Bind(5, row.category);
    insert.Bind(6, row.grade);
    insert.Bind(7, row.seconds);
    insert.Bind(8, row.selected);
}

std::vector<int> SettingsValues(const SettingsRow& s) {
    return {s.rangeLevel, s.runCount,    s.selectedCount, s.repeatCount,
            s.notice,     s.screenWidth, s.screenHeight,  s.refreshRate};
}

}  // namespace

void Data0Writer::Write(const QString& path, const std::vector<CharacterRow>& characters,
                        const SettingsRow& settings, const QString& password) {
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    try {
        Fill(partial, characters, settings, password);
    } catch (...) {
        QFile::remove(partial);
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
    SqliteDatabase db(path);
    db.Key(password);
    db.Execute("PRAGMA journal_mode=DELETE");
    db.Execute(schema::kCreateCharacterTable);
    db.Execute(schema::kCreateCharacterIndexes);
    db.Execute(schema::kCreateSettingsTable);
    db.Execute("BEGIN");
    SqliteStatement insert = db.Prepare(kInsertCharacter);
    for (const CharacterRow& row : characters) {
        BindCharacter(insert, row);
        insert.Execute();
    }
    SqliteStatement insertSettings = db.Prepare(kInsertSettings);
    const std::vector<int> values = SettingsValues(settings);
    for (size_t i = 0; i < values.size(); ++i)
        insertSettings.Bind(static_cast<int>(i) + 1, values[i]);
    insertSettings.Execute();
    db.Execute("COMMIT");
}

bool Data0Writer::OpensWith(const QString& path, const QString& password) {
    if (!QFile::exists(path)) return false;
    try {
        SqliteDatabase db(path);
        db.Key(password);
        db.Execute("SELECT count(*) FROM sqlite_master");
        return true;
    } catch (const DatabaseWriteError&) {
        return false;
    }
}

QByteArray Data0Writer::ContentHash(const std::vector<CharacterRow>& characters,
                                    const SettingsRow& settings) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const CharacterRow& r : characters) {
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
    hash.addData(QByteArrayView(schema::kCreateCharacterTable));
    hash.addData(QByteArrayView(schema::kCreateSettingsTable));
    return hash.result().toHex();
}

}  // namespace programfolder
