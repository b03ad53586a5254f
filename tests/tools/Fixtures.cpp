/*
 * Puts small input folders on disk for the builder's tests and reads the builder's encrypted
 * database back as plain rows. Writing goes through one method that throws on failure, and reading
 * the database goes through one query helper that opens its own connection for the length of the
 * call. Nothing is kept between calls, so tests may use the methods in whatever order they like.
 */
#include "tests/tools/Fixtures.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/db/SqliteConnection.h"

using namespace programfolder;

namespace {

QByteArray UnihanText(const QStringList& lines) {
    return "# Unihan fixture\n#\n" + lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Runs a query and hands each row to `take`.
template <typename Take>
void Query(const QString& data0, const QString& password, const QString& sql, Take take) {
    // The statement is declared after its connection so that it is destroyed before it.
    SqliteConnection db(data0, password);
    SqliteStatement statement = db.Prepare(sql);
    while (statement.Step()) take(statement);
}

}  // namespace

void Fixtures::WriteUnihan(const QString& folder, const QStringList& mappingLines,
                           const QStringList& readingLines, const QStringList& dictionaryLines) {
    WriteFile(folder + QStringLiteral("/Unihan_OtherMappings.txt"), UnihanText(mappingLines));
    WriteFile(folder + QStringLiteral("/Unihan_Readings.txt"), UnihanText(readingLines));
    WriteFile(folder + QStringLiteral("/Unihan_DictionaryLikeData.txt"),
              UnihanText(dictionaryLines));
}

void Fixtures::CopyStrokeRecords(const QString& folder, const QString& characters) {
    QDir().mkpath(folder);
    const QString source = QStringLiteral(SHIZI_STROKE_DATA);
    // Walking code points keeps a character beyond U+FFFF as one file name, where walking QChars
    // would split it into two surrogates.
    for (char32_t c : characters.toUcs4()) {
        const QString name = QString::fromUcs4(&c, 1) + QStringLiteral(".json");
        WriteFile(folder + QLatin1Char('/') + name, ReadFile(source + QLatin1Char('/') + name));
    }
    WriteFile(folder + QStringLiteral("/ARPHICPL.TXT"),
              ReadFile(source + QStringLiteral("/ARPHICPL.TXT")));
}

void Fixtures::WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too. Opening replaces an existing file but does not create
    // its folder.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error(qPrintable(path + QStringLiteral(": cannot write")));
}

QByteArray Fixtures::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(qPrintable(path + QStringLiteral(": cannot read")));
    return file.readAll();
}

std::vector<CharacterRow> Fixtures::ReadCharacters(const QString& data0, const QString& password) {
    std::vector<CharacterRow> rows;
    // The row is filled by position, so the order of the columns must stay that of the fields of
    // CharacterRow.
    Query(data0, password,
          QStringLiteral(
              "SELECT 编号, 序号, 名称, 文件名, 类别, 年级, 秒数, 选中 FROM 表1 ORDER BY 编号"),
          [&rows](const SqliteStatement& s) {
              rows.push_back({s.Value(0).toInt(), s.Value(1).toInt(), s.Value(2).toString(),
                              s.Value(3).toString(), s.Value(4).toString(), s.Value(5).toInt(),
                              s.Value(6).toInt(), s.Value(7).toInt()});
          });
    return rows;
}

std::vector<int> Fixtures::ReadSettings(const QString& data0, const QString& password) {
    std::vector<int> values;
    Query(data0, password,
          QStringLiteral("SELECT 年级档, 次数, 选定错, 复读次数, 注意, 水平分辨率, 垂直分辨率, "
                         "刷新频率 FROM 表2"),
          [&values](const SqliteStatement& s) {
              // Each row adds eight values to one flat list, so comparing with eight expected
              // values also proves that the table has a single row.
              for (int i = 0; i < 8; ++i) values.push_back(s.Value(i).toInt());
          });
    return values;
}
