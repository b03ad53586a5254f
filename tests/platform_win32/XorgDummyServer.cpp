/*
 * Runs Xorg as a child process and learns its display number from its standard output. Start()
 * blocks until the number arrives, the process ends or the time is up; on failure it keeps the
 * log's errors for Error() and stops the process. Stop() may be called repeatedly, and the
 * destructor calls it while the log folder still exists.
 */
#include "XorgDummyServer.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char* const kDummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

}  // namespace

XorgDummyServer::~XorgDummyServer() {
    Stop();
}

QString XorgDummyServer::Unavailable() {
    if (QStandardPaths::findExecutable("Xorg").isEmpty()) return "Xorg is not installed";
    if (!QFileInfo::exists(kDummyDriver)) return "the Xorg dummy video driver is not installed";
    // Only root may hand Xorg a configuration file by absolute path.
    if (geteuid() != 0) return "Xorg takes a configuration path only from root";
    return {};
}

// -displayfd makes the server choose a free display itself and write its
// number on our standard output once it accepts clients.
bool XorgDummyServer::Start(const QString& configPath) {
    const QString log = folder_.filePath("Xorg.log");
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // -noreset keeps the server from resetting when its last client disconnects, which would
    // otherwise happen between the tests' short connections.
    process_.start("Xorg", {"-displayfd", "1", "-config", configPath, "-logfile", log, "-noreset",
                            "-nolisten", "tcp", "-sharevts", "-novtswitch"});
    const QDeadlineTimer deadline(30000);
    // Waits in slices of 100 ms, so an early exit of the server is noticed without using up the 30
    // seconds.
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning &&
           !deadline.hasExpired())
        process_.waitForReadyRead(100);
    const QByteArray number = process_.readLine().trimmed();
    if (!number.isEmpty()) {
        displayName_ = ":" + QString::fromLatin1(number);
        return true;
    }
    error_ = "Xorg did not start: " + LogErrors();
    Stop();
    return false;
}

void XorgDummyServer::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    // Asks politely first and kills only after 10 seconds.
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString XorgDummyServer::LogErrors() const {
    QFile file(folder_.filePath("Xorg.log"));
    if (!file.open(QIODevice::ReadOnly)) return "no log written";
    QStringList errors;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.contains("(EE)") && !line.contains("dbus")) errors << QString::fromUtf8(line);
    return errors.isEmpty() ? "no error in its log" : errors.join("; ");
}
