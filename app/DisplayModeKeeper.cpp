#include "app/DisplayModeKeeper.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

#include "app/DisplayModeMarker.h"
#include "app/PendingRestore.h"

namespace {

constexpr int kSocketInKeeper = 3;

int& ProgramEnd() {
    static int socket = -1;
    return socket;
}

// A keeper that has gone must not take the program with it: no SIGPIPE.
void Send(const std::string& line) {
    if (ProgramEnd() >= 0) send(ProgramEnd(), line.data(), line.size(), MSG_NOSIGNAL);
}

struct KeeperState {
    std::optional<ModeSwitch> owed;
    std::string markerPath;
};

void Apply(const std::string& line, KeeperState& state) {
    if (line == "settled") {
        state = {};
        return;
    }
    ModeSwitch s;
    char path[4096] = {};
    if (std::sscanf(line.c_str(), "owe %u %u %u %u %u %u %4095[^\n]", &s.from.width, &s.from.height,
                    &s.from.frequency, &s.to.width, &s.to.height, &s.to.frequency, path) >= 6)
        state = {s, path};
}

// Signals meant for the program (a terminal's Ctrl+C, a hang-up, a session's
// SIGTERM) must not end the keeper first: the program answers them itself,
// and the keeper ends when the program has gone.
void DetachFromTheProgram() {
    prctl(PR_SET_NAME, "shizi-keeper");
    setpgid(0, 0);
    for (int s : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
        std::signal(s, SIG_IGN);
    const int nothing = open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) dup2(nothing, fd);
}

[[noreturn]] void RunKeeper(int socket) {
    dup2(socket, kSocketInKeeper);
    DetachFromTheProgram();
    close_range(kSocketInKeeper + 1, ~0U, 0);
    KeeperState state;
    std::string pending;
    char chunk[512];
    for (;;) {
        const ssize_t n = read(kSocketInKeeper, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(chunk, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            Apply(pending.substr(0, end), state);
            pending.erase(0, end + 1);
        }
    }
    if (state.owed) {
        PendingRestore::PutBack(*state.owed);
        if (!state.markerPath.empty()) DisplayModeMarker(state.markerPath).Remove();
    }
    _exit(0);
}

}  // namespace

void DisplayModeKeeper::Start() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t keeper = fork();
    if (keeper == 0) {
        close(ends[0]);
        RunKeeper(ends[1]);
    }
    close(ends[1]);
    if (keeper < 0) {
        close(ends[0]);
        return;
    }
    ProgramEnd() = ends[0];
}

void DisplayModeKeeper::Owe(const ModeSwitch& s, const std::string& markerPath) {
    char line[160];
    std::snprintf(line, sizeof line, "owe %u %u %u %u %u %u ", s.from.width, s.from.height,
                  s.from.frequency, s.to.width, s.to.height, s.to.frequency);
    // One line per message: a path that would break the line is left out.
    const bool oneLine = markerPath.find('\n') == std::string::npos;
    Send(line + (oneLine ? markerPath : std::string()) + "\n");
}

void DisplayModeKeeper::Settled() {
    Send("settled\n");
}
