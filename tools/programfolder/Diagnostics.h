#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <mutex>

namespace programfolder {

// The kinds of bad or missing input the builder skips over. Each is counted
// for the closing summary.
enum class Problem {
    MalformedUnihanLine,
    NoReading,
    NoStrokeData,
    MalformedStrokeData,
    MissingFile,
};

// Collects what went wrong with the inputs: every report names its place (a
// file and line, or a character) and is printed at once; the counts go into
// the summary. Safe to use from the movie workers.
class Diagnostics {
  public:
    // Set before the first report; tests collect the lines instead.
    void SetEcho(bool echo) { echo_ = echo; }
    void Report(Problem problem, const QString& where, const QString& what);
    int Count(Problem problem) const;
    int Total() const;
    QStringList Lines() const;
    static QString Name(Problem problem);
    // How a report names a character: "U+6211 我".
    static QString CharacterPlace(char32_t character);

  private:
    mutable std::mutex mutex_;
    QMap<Problem, int> counts_;
    QStringList lines_;
    bool echo_ = true;
};

}  // namespace programfolder
