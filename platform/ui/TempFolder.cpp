#include "platform/ui/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>

namespace {

QString WithSeparator(QString path) {
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

// Opened without following a link, so the checks and the mode change apply
// to the folder itself even if its name is swapped meanwhile.
bool IsOwnPrivateFolder(const QByteArray& path, uid_t owner) {
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool own = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == owner &&
                     ((info.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0);
    close(fd);
    return own;
}

}  // namespace

QString TempFolder::Path() {
    // A folder the environment names is taken as named, whether or not it
    // exists: a missing one must make writing fail, not send files elsewhere.
    for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR"}) {
        const QString path = qEnvironmentVariable(name);
        if (!path.isEmpty()) return WithSeparator(path);
    }
    // The shared /tmp itself would let other users plant or hold the file.
    return PrivateFolder(QStringLiteral("/tmp"), getuid());
}

QString TempFolder::PrivateFolder(const QString& base, uid_t owner) {
    const QString path = WithSeparator(base) + QStringLiteral("shizi-%1").arg(owner);
    const QByteArray encoded = QFile::encodeName(path);
    // mkdir never follows a link at the name; whatever was there already is
    // checked as found.
    mkdir(encoded.constData(), 0700);
    return IsOwnPrivateFolder(encoded, owner) ? WithSeparator(path) : QString();
}
