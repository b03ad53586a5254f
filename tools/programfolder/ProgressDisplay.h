#pragma once

#include <QString>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace programfolder {

// "movies 1200/2612 (45%)" on one line that updates in place on a terminal,
// or a line every tenth of the way when the output goes to a log.
class ProgressDisplay {
  public:
    ProgressDisplay(QString label, int total, std::FILE* out = stdout);
    // Counts one item done; callable from any thread.
    void Advance();
    void Finish();

  private:
    void Print(int done, bool last);

    QString label_;
    int total_;
    std::FILE* out_;
    bool terminal_;
    std::atomic<int> done_{0};
    std::mutex mutex_;
    int lastShown_ = -1;
};

}  // namespace programfolder
