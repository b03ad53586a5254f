#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/SqliteConnection.h"
#include "platform/db/TADOQuery.h"
#include "tests/support/CharacterRow.h"

// An encrypted data0 with the program's two tables, reached through a
// connection of its own, past the record sets under test: tests lay rows
// down with it and check what the program wrote into the file.
class TestDatabase {
  public:
    static const QString kPassword;

    // A fresh data0 in a temporary folder of its own, in WAL mode like a
    // file the program has used, keyed with kPassword.
    TestDatabase();
    // The data0 at `path`: made with both tables when missing, else opened.
    TestDatabase(const QString& path, const QString& password);

    QString Path() const { return connection_->Path(); }
    QString Folder() const;
    // The run-time form "...;Data Source=<folder>//data0;...Password=<pw>",
    // the folder quoted as the program quotes it.
    QString ConnectionText(const QString& password = kPassword) const;
    static QString ConnectionTextFor(const QString& path, const QString& password = kPassword);
    // A record set on this file, named `name`, opened on `text`.
    std::unique_ptr<TADOQuery> OpenSet(const QString& text,
                                       const QString& name = QStringLiteral("ADOQuery1")) const;

    // Runs one statement with positional arguments and returns its rows.
    std::vector<QVariantList> Rows(const QString& sql, const QVariantList& arguments = {});
    // Runs every statement of `sql`.
    void Execute(const QString& sql);
    // The first column of the first row, null when there is none.
    QVariant Scalar(const QString& sql);

    void Insert(const std::vector<CharacterRow>& characters);
    void Insert(const SettingsRow& settings);
    // Seven characters, edges included, and one settings row (see the .cpp).
    void AddSampleRows();
    // `count` plain characters, grades 1 to 6 in turn, for the benchmarks.
    void AddCharacters(int count);

    // One-off uses on a file, each through a connection of its own.
    static void Create(const QString& path, const QString& password,
                       const std::vector<CharacterRow>& characters, const SettingsRow& settings);
    static std::vector<QVariantList> Query(const QString& path, const QString& password,
                                           const QString& sql, const QVariantList& arguments = {});
    static void Execute(const QString& path, const QString& password, const QString& sql,
                        const QVariantList& arguments = {});

  private:
    void CreateTables();

    std::optional<QTemporaryDir> dir_;  // only when the fixture made its own folder
    std::unique_ptr<SqliteConnection> connection_;
};
