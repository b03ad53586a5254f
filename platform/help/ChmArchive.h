#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

struct chmFile;

// One CHM file opened through chmlib: its stored files by path ("/index.html").
class ChmArchive {
  public:
    explicit ChmArchive(const QString& path);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The stored file's bytes; empty when the archive holds no such file.
    QByteArray Read(const QString& path) const;
    // Every stored file, internal ones (names starting "/#" or "/$") left out.
    QStringList Files() const;
    // The contents list (the first .hhc file), empty when there is none.
    QString ContentsFile() const;

  private:
    chmFile* file_ = nullptr;
};
