#pragma once

#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "tests/support/CharacterRow.h"
#include "tests/support/EnvironmentVariableGuard.h"
#include "tests/support/ProgramFolderOverride.h"

// A program folder of the test's own, named with a quote, a blank and Chinese
// characters as real users' folders are: data0 with the given rows, a movie
// file for every character, the intro movie, the banner and the help file,
// and a temporary folder of its own. The program-folder lookup and TMPDIR
// point at it while the fixture lives and are put back when it goes.
class ProgramFolderFixture {
  public:
    ProgramFolderFixture(const std::vector<CharacterRow>& characters, const SettingsRow& settings);

    // A few characters in every grade, 编号 from 1 in grade order.
    static std::vector<CharacterRow> SampleCharacters(int perGrade = 4);

    QString Folder() const;           // ends in "/"
    QString DatabasePath() const;     // the data0 file
    QString TemporaryFolder() const;  // ends in "/"
    QString Password() const;

    // Settings-row column as the file holds it now (null when empty).
    QVariant Setting(const QString& column) const;
    // 名称 of the characters whose 选中 is 1, by 编号.
    QStringList Selected() const;
    // Any query against data0.
    std::vector<QVariantList> Query(const QString& sql, const QVariantList& arguments = {}) const;
    void Execute(const QString& sql, const QVariantList& arguments = {}) const;

  private:
    void WriteFiles(const std::vector<CharacterRow>& characters) const;
    QTemporaryDir dir_;
    ProgramFolderOverride programFolder_;
    EnvironmentVariableGuard tmpDir_;
};
