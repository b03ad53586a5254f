/*
 * Starts Xvfb, learns from its output which display it took, and ends it with the object; display_
 * is filled only at the last step, so Started() covers each failure before it.
 */
#include "tests/e2e/XvfbServer.h"

#include <QStandardPaths>

XvfbServer::XvfbServer() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
        error_ = "Xvfb is not installed";
        return;
    }
    // -displayfd: the server picks a free display and writes its number.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) {
        error_ = "Xvfb did not start";
        return;
    }
    QByteArray number;
    // The number may arrive in pieces, and only the newline shows that it is whole: "1" could be
    // the start of "12\n", which becomes ":12".
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    if (!number.contains('\n')) {
        error_ = "Xvfb gave no display number";
        return;
    }
    display_ = ":" + QString::fromLatin1(number.trimmed());
}

XvfbServer::~XvfbServer() {
    server_.terminate();
    server_.waitForFinished(5000);
}
