#include "platform/swf/MovieFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace swf {

std::optional<QString> MovieFolder::relativePath(const QString& url) {
    QString path = url.section('?', 0, 0).section('#', 0, 0);
    path.replace('\\', '/');
    // A colon anywhere means a scheme ("file:", "http:") or a drive ("C:").
    if (path.isEmpty() || path.startsWith('/') || path.contains(':') || path.contains(QChar(0)))
        return std::nullopt;
    QStringList kept;
    for (const QString& step : path.split('/')) {
        if (step == "..") return std::nullopt;
        if (!step.isEmpty() && step != ".") kept << step;
    }
    if (kept.isEmpty()) return std::nullopt;
    return kept.join('/');
}

std::optional<QByteArray> MovieFolder::read(const QString& url) const {
    std::optional<QString> relative = relativePath(url);
    if (folder_.isEmpty() || !relative) return std::nullopt;
    QString root = QFileInfo(folder_).canonicalFilePath();
    QFileInfo file(QDir(root).filePath(*relative));
    QString real = file.canonicalFilePath();
    // A link inside the folder may still point out of it.
    if (root.isEmpty() || !real.startsWith(root + '/') || !file.isFile()) return std::nullopt;
    if (file.size() > kMaxFileSize) return std::nullopt;
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

}  // namespace swf
