/*
 * Finds the shared sample of an installed program and builds or mends the user's own folder from
 * it. PrepareForRunningProgram does nothing when InstalledSample returns empty; otherwise Prepare
 * makes the folder, copies data0 and links the other entries. Errors travel back as text, with
 * empty meaning success, and a repeated run keeps an existing data0 and links that are already
 * right.
 */
#include "platform/ui/UserProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kData0 = QStringLiteral("data0");

QString WithSeparator(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
}  // namespace

QString UserProgramFolder::InstalledSample(const QString& programFolder) {
    if (QFileInfo::exists(WithSeparator(programFolder) + kData0)) return {};
    const QString sample =
        QDir::cleanPath(WithSeparator(programFolder) + QStringLiteral(SHIZI_SAMPLE_FROM_PROGRAM));
    return QFileInfo(sample + u'/' + kData0).isFile() ? sample + u'/' : QString();
}

QString UserProgramFolder::Path() {
    // A relative XDG_DATA_HOME is to be ignored, as desktops do, not joined to the working folder.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable reads as an empty string, which is not absolute either, so it gets the
    // default too.
    if (!QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base) + QStringLiteral("/shizi/");
}

QString UserProgramFolder::Prepare(const QString& sample, const QString& folder) {
    if (!QDir().mkpath(folder)) return QStringLiteral("cannot make the folder ") + folder;
    QString error = CopyData0(WithSeparator(sample), WithSeparator(folder));
    const QDir entries(sample, {}, QDir::Name, QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& name : entries.entryList()) {
        if (name == kData0) continue;
        const QString failed = Link(WithSeparator(sample) + name, WithSeparator(folder) + name);
        // The first error is the one returned, yet the remaining entries are still linked.
        if (error.isEmpty()) error = failed;
    }
    return error;
}

QString UserProgramFolder::PrepareForRunningProgram() {
    const QString file = QCoreApplication::applicationFilePath();
    const QString sample = InstalledSample(file.left(file.lastIndexOf(u'/') + 1));
    return sample.isEmpty() ? QString() : Prepare(sample, Path());
}

QString UserProgramFolder::CopyData0(const QString& sample, const QString& folder) {
    const QString target = folder + kData0;
    // exists() follows links and is false for a dangling one, so the link test is what keeps such
    // a data0 from being replaced.
    if (QFileInfo(target).isSymLink() || QFileInfo::exists(target)) return {};
    // Copied under another name first: a copy cut short must not become the
    // user's data0, which would never be replaced.
    const QString part = target + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a leftover from an interrupted run would block every
    // later copy.
    QFile::remove(part);
    // The copy takes on the sample's permissions, perhaps read-only, so they are set before the
    // rename puts it in place.
    if (!QFile::copy(sample + kData0, part) ||
        !QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner) ||
        !QFile::rename(part, target)) {
        QFile::remove(part);
        return QStringLiteral("cannot copy ") + sample + kData0 + QStringLiteral(" to ") + target;
    }
    return {};
}

QString UserProgramFolder::Link(const QString& target, const QString& link) {
    const QFileInfo present(link);
    if (present.isSymLink()) {
        if (present.symLinkTarget() == target) return {};
        // Removes the link itself, not the file it points to; link() would fail on a name still
        // taken.
        QFile::remove(link);
    } else if (present.exists()) {
        return {};
    }
    return QFile::link(target, link)
               ? QString()
               : QStringLiteral("cannot link ") + link + QStringLiteral(" to ") + target;
}
