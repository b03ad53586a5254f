#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace swf {

// The one place a path that a movie names is turned into a file: only files
// in the movie's own folder or below it may be read. Absolute paths, URLs
// with a scheme, `..` steps and links leading out of the folder all fail,
// as a failed load does.
class MovieFolder {
  public:
    // An empty folder (a movie built in memory) reads nothing.
    explicit MovieFolder(QString folder = {}) : folder_(std::move(folder)) {}

    // The file's bytes, or nothing when the path is refused or unreadable.
    std::optional<QByteArray> read(const QString& url) const;
    // The path below the folder that `url` names, without its query; or
    // nothing when it would leave the folder.
    static std::optional<QString> relativePath(const QString& url);

    // Larger files are refused rather than held in memory.
    static constexpr qint64 kMaxFileSize = 64 << 20;

  private:
    QString folder_;
};

}  // namespace swf
