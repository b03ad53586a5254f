#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "tests/support/CharacterRow.h"

// Direct access to an encrypted data0, past the record-set engine, so tests
// can lay down a file and check what the program wrote into it.
class TestDatabase {
  public:
    // Creates the file with both tables, the rows given and one settings row.
    static void Create(const QString& path, const QString& password,
                       const std::vector<CharacterRow>& characters, const SettingsRow& settings);
    // Runs any statement; returns the rows, each a list of column values.
    static std::vector<QVariantList> Query(const QString& path, const QString& password,
                                           const QString& sql, const QVariantList& arguments = {});
    static void Execute(const QString& path, const QString& password, const QString& sql,
                        const QVariantList& arguments = {});
};
