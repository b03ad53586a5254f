/*
 * Reads files out of a CHM archive through chm_lib, holding one handle from construction to
 * destruction. If the archive did not open, the handle is null and the lookups return empty
 * results instead of failing.
 */
#include "platform/help/ChmArchive.h"

#include <chm_lib.h>

#include <QFile>

namespace {
int CollectFile(chmFile*, chmUnitInfo* unit, void* context) {
    const QString path = QString::fromUtf8(unit->path);
    // Names starting with "/#" or "/$" are the format's internal objects, and a trailing slash
    // marks a folder.
    if (!path.startsWith(u"/#") && !path.startsWith(u"/$") && !path.endsWith(u'/'))
        static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}
}  // namespace

ChmArchive::ChmArchive(const QString& path)
    : file_(chm_open(QFile::encodeName(path).constData())) {}

ChmArchive::~ChmArchive() {
    if (file_) chm_close(file_);
}

QByteArray ChmArchive::Read(const QString& path) const {
    if (!file_) return {};
    chmUnitInfo unit{};
    if (chm_resolve_object(file_, path.toUtf8().constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return {};
    QByteArray bytes(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    const LONGINT64 read = chm_retrieve_object(
        file_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, bytes.size());
    // The buffer starts uninitialized, so a short read must cut off the unwritten tail.
    bytes.truncate(read < 0 ? 0 : static_cast<qsizetype>(read));
    return bytes;
}

QStringList ChmArchive::Files() const {
    QStringList files;
    if (file_)
        chm_enumerate(file_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectFile, &files);
    return files;
}

QString ChmArchive::ContentsFile() const {
    for (const QString& file : Files())
        if (file.endsWith(QStringLiteral(".hhc"), Qt::CaseInsensitive)) return file;
    return {};
}
