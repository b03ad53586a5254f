/*
 * Turns a count of finished items into a percentage line and prints it when the shown step
 * changes, with a mutex keeping lines from several threads whole.
 */
#include "tools/programfolder/ProgressDisplay.h"

#include <unistd.h>

namespace programfolder {

ProgressDisplay::ProgressDisplay(QString label, int total, std::FILE* out)
    : label_(std::move(label)), total_(total), out_(out), terminal_(isatty(fileno(out)) != 0) {}

void ProgressDisplay::Advance() {
    Print(++done_, false);
}

void ProgressDisplay::Finish() {
    Print(done_, true);
}

void ProgressDisplay::Print(int done, bool last) {
    const int percent = total_ > 0 ? done * 100 / total_ : 100;
    const int step = terminal_ ? percent : percent / 10 * 10;
    std::lock_guard lock(mutex_);
    // At 1200 of 2612 (45%) a log's step is 40, so it stays quiet until 50. The last call on a
    // terminal prints regardless, to end the line.
    if (step == lastShown_ && (!last || !terminal_)) return;
    lastShown_ = step;
    std::fprintf(out_, "%s%s %d/%d (%d%%)%s", terminal_ ? "\r" : "", qUtf8Printable(label_), done,
                 total_, percent, terminal_ && !last ? "" : "\n");
    std::fflush(out_);
}

}  // namespace programfolder
