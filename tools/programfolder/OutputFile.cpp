/*
 * Writes generated bytes to a path only when they differ from what is there, creating the parent
 * folders and replacing the file through QSaveFile.
 */
#include "tools/programfolder/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace programfolder {

namespace {

bool SameContent(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    // The size test spares reading a file whose length already differs. A missing file has size 0,
    // so for empty `bytes` it is the failed open that tells it from an empty file.
    if (existing.size() != bytes.size() || !existing.open(QIODevice::ReadOnly)) return false;
    return existing.readAll() == bytes;
}

}  // namespace

bool OutputFile::Write(const QString& path, const QByteArray& bytes) {
    if (SameContent(path, bytes)) return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OutputError(qPrintable(path + QStringLiteral(": ") + file.errorString()));
    return true;
}

}  // namespace programfolder
