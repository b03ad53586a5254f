// build_icons STROKE-RECORD OUTPUT-FOLDER NAME: writes the icon in the
// hicolor theme's layout, OUTPUT-FOLDER/scalable/apps/NAME.svg and
// OUTPUT-FOLDER/<size>x<size>/apps/NAME.png.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "tools/icon/IconPainter.h"

namespace {
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Creates the parent folder first, since QFile does not. The result of mkpath is not needed:
// without the folder, open fails and the function returns false.
bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}  // namespace

// Exits with 2 for wrong usage and 1 when the record can't be read, has no strokes, or an output
// fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: build_icons STROKE-RECORD OUTPUT-FOLDER NAME\n");
        return 2;
    }
    QFile record(QString::fromLocal8Bit(argv[1]));
    if (!record.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "build_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<QByteArray> paths;
    // Text that isn't valid JSON gives a null document and so an empty array, which the check
    // below reports as no strokes.
    for (const QJsonValue& stroke : QJsonDocument::fromJson(record.readAll())["strokes"].toArray())
        paths.push_back(stroke.toString().toUtf8());
    if (paths.empty()) {
        std::fprintf(stderr, "build_icons: %s holds no strokes\n", argv[1]);
        return 1;
    }
    const IconPainter painter(paths);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    bool written = Write(folder + "/scalable/apps/" + name + ".svg", painter.Svg());
    for (int size : kSizes) {
        // Both %2 marks take the one size, so 16 gives "16x16/apps" under the folder.
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        // `written` stands last so that an earlier failure doesn't keep the remaining sizes from
        // being tried, yet still makes the final result false.
        written = QDir().mkpath(apps) && painter.Picture(size).save(apps + '/' + name + ".png") &&
                  written;
    }
    if (!written) std::fprintf(stderr, "build_icons: cannot write into %s\n", argv[2]);
    return written ? 0 : 1;
}
