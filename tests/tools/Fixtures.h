#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "tools/programfolder/Data0Writer.h"

// Small input folders and readers of the builder's output, for the tests.
class Fixtures {
  public:
    // Writes the three Unihan files the builder reads into `folder`, each
    // with the given lines after a comment header.
    static void WriteUnihan(const QString& folder, const QStringList& mappingLines,
                            const QStringList& readingLines, const QStringList& dictionaryLines);
    // Copies the real stroke records of `characters` and the package's
    // licence into `folder`.
    static void CopyStrokeRecords(const QString& folder, const QString& characters);
    static void WriteFile(const QString& path, const QByteArray& bytes);
    static QByteArray ReadFile(const QString& path);
    // The rows of 表1 by 编号, read back through SQLCipher; throws if the
    // password does not open the file.
    static std::vector<programfolder::CharacterRow> ReadCharacters(const QString& data0,
                                                                   const QString& password);
    static std::vector<int> ReadSettings(const QString& data0, const QString& password);
};
