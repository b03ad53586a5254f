#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "platform/db/TADOQuery.h"

struct sqlite3;

// A password-protected data0 in its own temporary folder, with the program's
// two tables, and a side connection of its own to set up rows and to check
// what the record sets wrote, independently of the engine under test.
class EncryptedDatabase {
  public:
    static const QString kPassword;

    EncryptedDatabase();
    ~EncryptedDatabase();

    QString Folder() const { return dir_.path(); }
    QString Path() const;
    // The run-time form: "<folder>//data0", the folder's separator doubled.
    QString ConnectionText(const QString& password = kPassword) const;
    QString ConnectionTextFor(const QString& path, const QString& password = kPassword) const;

    // A record set on this file, named `name`, opened on `text`.
    std::unique_ptr<TADOQuery> OpenSet(const QString& text,
                                       const QString& name = QStringLiteral("ADOQuery1")) const;

    void Execute(const QString& sql);
    // The first column of the first row, null when there is none.
    QVariant Scalar(const QString& sql) const;

    // Seven characters, edges included, and one settings row (see the .cpp).
    void AddSampleRows();
    // `count` plain characters, grades 1 to 6 in turn, for the benchmarks.
    void AddCharacters(int count);

  private:
    QTemporaryDir dir_;
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};
