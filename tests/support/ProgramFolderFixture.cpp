/*
 * Builds a throwaway program folder and answers questions about its database. The constructor
 * makes the folder, redirects the program-folder lookup and TMPDIR to it, then creates the
 * subfolders, the database and the other files. Later queries go through TestDatabase with a new
 * connection each, so they see what the file holds, not what the program has in memory. Members
 * are destroyed in reverse order, so both redirections end before the folder is deleted.
 */
#include "tests/support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include "database/InstallationSettings.h"
#include "tests/support/TestDatabase.h"
#include "tools/gifwriter/GifWriter.h"

namespace {
// Ends the whole test program through qFatal when the file cannot be opened; an existing file is
// overwritten.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}
}  // namespace

// The folder member is declared first because the other two take their paths from it, and its own
// location is worked out while TMPDIR still has its outer value.
ProgramFolderFixture::ProgramFolderFixture(const std::vector<CharacterRow>& characters,
                                           const SettingsRow& settings)
    : dir_(QDir::tempPath() + QStringLiteral("/it's 识字-XXXXXX")),
      programFolder_(dir_.path()),
      tmpDir_("TMPDIR", TemporaryFolder().toUtf8()) {
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    TestDatabase::Create(DatabasePath(), Password(), characters, settings);
    WriteFiles(characters);
}

std::vector<CharacterRow> ProgramFolderFixture::SampleCharacters(int perGrade) {
    static const QString kNames =
        QStringLiteral("一二三上下人口大小山日月水火木土天地中手目耳田禾");
    std::vector<CharacterRow> rows;
    for (int grade = 1; grade <= 6; ++grade)
        for (int i = 0; i < perGrade; ++i) {
            // Numbers run on across grades. With 4 per grade the 24 names are used once each; with
            // 5, number 25 takes index 24 % 24 = 0, 一 again, while its file name c0025 stays
            // unique.
            const int number = static_cast<int>(rows.size()) + 1;
            const QString name = kNames.mid((number - 1) % kNames.size(), 1);
            rows.push_back({number, number, name,
                            QStringLiteral("c%1").arg(number, 4, 10, QChar(u'0')),
                            QStringLiteral("字"), grade, 5, 0});
        }
    return rows;
}

QString ProgramFolderFixture::Folder() const {
    return dir_.path() + u'/';
}
QString ProgramFolderFixture::DatabasePath() const {
    return Folder() + QStringLiteral("data0");
}
QString ProgramFolderFixture::TemporaryFolder() const {
    return Folder() + QStringLiteral("tmp/");
}
QString ProgramFolderFixture::Password() const {
    return installation::DatabasePassword();
}

// A column name cannot be bound as a parameter, so it is pasted in as a quoted identifier. Without
// a settings row the first at(0) throws std::out_of_range.
QVariant ProgramFolderFixture::Setting(const QString& column) const {
    return Query(QStringLiteral("SELECT \"%1\" FROM 表2 LIMIT 1").arg(column)).at(0).at(0);
}

QStringList ProgramFolderFixture::Selected() const {
    QStringList names;
    for (const QVariantList& row :
         Query(QStringLiteral("SELECT 名称 FROM 表1 WHERE 选中=1 ORDER BY 编号")))
        names.append(row.at(0).toString());
    return names;
}

std::vector<QVariantList> ProgramFolderFixture::Query(const QString& sql,
                                                      const QVariantList& arguments) const {
    return TestDatabase::Query(DatabasePath(), Password(), sql, arguments);
}

void ProgramFolderFixture::Execute(const QString& sql, const QVariantList& arguments) const {
    TestDatabase::Execute(DatabasePath(), Password(), sql, arguments);
}

// Needs the data subfolder to exist already. A character with an empty file name gets no movie;
// the others' files end in their own name, so their contents differ.
void ProgramFolderFixture::WriteFiles(const std::vector<CharacterRow>& characters) const {
    for (const CharacterRow& c : characters)
        if (!c.fileName.isEmpty())
            WriteBytes(Folder() + QStringLiteral("data/") + c.fileName + QStringLiteral(".swf"),
                       QByteArray("FWS\x06", 4) + c.fileName.toUtf8());
    WriteBytes(Folder() + QStringLiteral("data/bjflash.swf"), QByteArray("FWS\x06intro", 8));
    WriteBytes(Folder() + QStringLiteral("help.chm"), QByteArray("ITSF"));
    QImage banner(448, 25, QImage::Format_RGB32);
    banner.fill(QColor(0xC0, 0x20, 0x20));
    GifWriter::Write(Folder() + QStringLiteral("data/guanggao.gif"), banner);
}
