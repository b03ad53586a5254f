/*
 * Finds the window of a recorded test by matching one pattern in the text of test.toml, without
 * parsing the file as a whole.
 */
#include "tools/swfrender/RecordedWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace swf {

std::optional<RecordedWindow> RecordedWindow::fromToml(const QString& toml) {
    static const QRegularExpression viewport(
        R"(viewport_dimensions\s*=\s*\{\s*width\s*=\s*(\d+)\s*,\s*height\s*=\s*(\d+)\s*,\s*scale_factor\s*=\s*([\d.]+))");
    auto m = viewport.match(toml);
    if (!m.hasMatch()) return std::nullopt;
    RecordedWindow w{QSize(m.captured(1).toInt(), m.captured(2).toInt()), m.captured(3).toDouble()};
    // A side too large for int converts to 0, and so does a ratio such as 1.2.3, so both end here
    // as no window.
    if (w.size.isEmpty() || !(w.pixelRatio >= 0.1) || w.pixelRatio > 16) return std::nullopt;
    return w;
}

std::optional<RecordedWindow> RecordedWindow::besideMovie(const QString& movie) {
    QFile toml(QFileInfo(movie).dir().filePath(QStringLiteral("test.toml")));
    if (!toml.open(QIODevice::ReadOnly)) return std::nullopt;
    // Only the first 64 KiB are searched.
    return fromToml(QString::fromUtf8(toml.read(1 << 16)));
}

}  // namespace swf
