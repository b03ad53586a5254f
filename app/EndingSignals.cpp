/*
 * Carries three signals from their handler into the event loop through a pipe. The handler writes
 * one byte, the notifier on the read end wakes the loop, and the lambda calls the given function
 * once for each byte read.
 */
#include "app/EndingSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

int pipeEnds[2] = {-1, -1};

// Async-signal-safe: one write to a non-blocking pipe, errno kept.
void NoteSignal(int signal) {
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &number, 1);
    errno = saved;
}

void Catch(int signal) {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void EndingSignals::Install(std::function<void(int signal)> onSignal) {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal] {
        char numbers[16];
        ssize_t n;
        // Several signals may be waiting, so it reads until the pipe is empty; the non-blocking
        // read then returns -1 instead of hanging.
        while ((n = read(pipeEnds[0], numbers, sizeof numbers)) > 0)
            for (ssize_t i = 0; i < n; ++i) onSignal(numbers[i]);
    });
    // Comes last, so that the pipe and its reader exist before a signal can be caught.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) Catch(signal);
}
