#include "tests/tools/Fixtures.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "tools/programfolder/SqliteDatabase.h"

using namespace programfolder;

namespace {

QByteArray UnihanText(const QStringList& lines) {
    return "# Unihan fixture\n#\n" + lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Runs a query and hands each row to `take`.
template <typename Take>
void Query(const QString& data0, const QString& password, const char* sql, Take take) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(QFile::encodeName(data0).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owned(handle, &sqlite3_close);
    const QByteArray key = password.toUtf8();
    sqlite3_key(handle, key.constData(), static_cast<int>(key.size()));
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handle));
    while (sqlite3_step(statement) == SQLITE_ROW) take(statement);
    sqlite3_finalize(statement);
}

QString Text(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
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
    for (char32_t c : characters.toUcs4()) {
        const QString name = QString::fromUcs4(&c, 1) + QStringLiteral(".json");
        WriteFile(folder + QLatin1Char('/') + name, ReadFile(source + QLatin1Char('/') + name));
    }
    WriteFile(folder + QStringLiteral("/ARPHICPL.TXT"),
              ReadFile(source + QStringLiteral("/ARPHICPL.TXT")));
}

void Fixtures::WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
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
    Query(data0, password,
          "SELECT 编号, 序号, 名称, 文件名, 类别, 年级, 秒数, 选中 FROM 表1 ORDER BY 编号",
          [&rows](sqlite3_stmt* s) {
              rows.push_back({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), Text(s, 2),
                              Text(s, 3), Text(s, 4), sqlite3_column_int(s, 5),
                              sqlite3_column_int(s, 6), sqlite3_column_int(s, 7)});
          });
    return rows;
}

std::vector<int> Fixtures::ReadSettings(const QString& data0, const QString& password) {
    std::vector<int> values;
    Query(data0, password,
          "SELECT 年级档, 次数, 选定错, 复读次数, 注意, 水平分辨率, 垂直分辨率, 刷新频率 FROM 表2",
          [&values](sqlite3_stmt* s) {
              for (int i = 0; i < 8; ++i) values.push_back(sqlite3_column_int(s, i));
          });
    return values;
}
