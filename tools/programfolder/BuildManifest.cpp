/*
 * Loads file-to-hash entries from tab-separated lines, answers whether a file is up to date, and
 * writes the entries back when Save is called.
 */
#include "tools/programfolder/BuildManifest.h"

#include <QFile>
#include <QFileInfo>

#include "tools/programfolder/OutputFile.h"

namespace programfolder {

BuildManifest::BuildManifest(QString path) : path_(std::move(path)) {
    QFile file(path_);
    // Without a readable manifest the entries stay empty.
    if (!file.open(QIODevice::ReadOnly)) return;
    // A damaged line only costs a rebuild of that file.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2) entries_.insert(QString::fromUtf8(fields[0]), fields[1]);
    }
}

bool BuildManifest::IsCurrent(const QString& file, const QByteArray& inputHash) const {
    const QString folder = QFileInfo(path_).absolutePath();
    // The existence check makes a deleted output count as stale even when its hash still matches.
    return entries_.value(file) == inputHash && QFileInfo::exists(folder + QLatin1Char('/') + file);
}

void BuildManifest::Save() const {
    QByteArray text;
    // QMap iterates in key order, so equal entries give identical text.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        text += it.key().toUtf8() + '\t' + it.value() + '\n';
    OutputFile::Write(path_, text);
}

}  // namespace programfolder
