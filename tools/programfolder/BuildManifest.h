#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace programfolder {

// What each generated file was last made from: a hash of its inputs, kept in
// a small text file beside the program folder's contents, so a rebuild
// remakes only the files whose inputs changed.
class BuildManifest {
  public:
    explicit BuildManifest(QString path);

    bool IsCurrent(const QString& file, const QByteArray& inputHash) const;
    void Record(const QString& file, const QByteArray& inputHash) { entries_[file] = inputHash; }
    void Forget(const QString& file) { entries_.remove(file); }
    QStringList Files() const { return entries_.keys(); }
    void Save() const;

  private:
    QString path_;
    QMap<QString, QByteArray> entries_;
};

}  // namespace programfolder
