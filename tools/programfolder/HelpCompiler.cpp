/*
 * Builds the help CHM in a temporary folder and returns its bytes. Compile copies the page
 * resources there, has chmcmd compile them, reads help.chm back and clears its timestamps; the
 * folder is deleted when Compile returns or throws. A failure in these steps is raised as
 * HelpCompileError.
 */
#include "tools/programfolder/HelpCompiler.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tools/programfolder/ChmTimestamps.h"

namespace programfolder {

QByteArray HelpCompiler::Compile() {
    QTemporaryDir folder;
    if (!folder.isValid()) throw HelpCompileError("help: no temporary folder");
    ExtractPages(folder.path());
    RunCompiler(folder.path());
    QFile compiled(folder.filePath(QStringLiteral("help.chm")));
    if (!compiled.open(QIODevice::ReadOnly))
        throw HelpCompileError("help: chmcmd wrote no help.chm");
    QByteArray chm = compiled.readAll();
    try {
        ChmTimestamps::Clear(chm);
    } catch (const ChmLayoutError& error) {
        throw HelpCompileError(error.what());
    }
    return chm;
}

QString HelpCompiler::CompilerPath() {
    return QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
}

void HelpCompiler::ExtractPages(const QString& folder) {
    // Without the Subdirectories flag the iterator stays at the top level, so the pages land flat
    // in the folder under their bare file names.
    QDirIterator pages(QStringLiteral(":/help"), QDir::Files);
    while (pages.hasNext()) {
        const QString page = pages.next();
        const QString target = folder + QLatin1Char('/') + pages.fileName();
        if (!QFile::copy(page, target)) throw HelpCompileError("help: cannot stage the pages");
    }
}

void HelpCompiler::RunCompiler(const QString& folder) {
    const QString chmcmd = CompilerPath();
    if (chmcmd.isEmpty())
        throw HelpCompileError("help: chmcmd not found (Debian package fp-utils)");
    QProcess process;
    process.setWorkingDirectory(folder);
    // Joins stderr to stdout, so the readAll below puts both into the error message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(chmcmd, {QStringLiteral("--no-html-scan"), QStringLiteral("help.hhp")});
    // waitForFinished is false both when chmcmd could not start and when 60 seconds have passed.
    // The exit status is tested before the exit code, which means nothing after a crash.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw HelpCompileError(qPrintable(QStringLiteral("help: chmcmd failed: ") +
                                          QString::fromLocal8Bit(process.readAll())));
}

}  // namespace programfolder
