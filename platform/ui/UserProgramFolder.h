#pragma once

#include <QString>

// Installed for the whole system, the program's sample folder (data0, the
// movies, the help) lies read-only under the installation's data folder, and
// several users share it. Each user then runs on a program folder of their
// own: a copy of data0, which the program writes, and links to everything
// else, so a later installation's movies and help are seen at once while
// each user's data0 stays as it is.
class UserProgramFolder {
  public:
    // The installed sample folder ("<prefix>/share/shizi/") for a program
    // file in `programFolder`, or empty when the program runs from a program
    // folder of its own (one with data0 beside it, as the build makes).
    static QString InstalledSample(const QString& programFolder);
    // "$XDG_DATA_HOME/shizi/", by default under "~/.local/share".
    static QString Path();
    // Makes the user's folder from the sample, or mends it: data0 copied when
    // it is missing (readable and writable by its owner alone), every other
    // entry of the sample linked unless the user has put a file of their own
    // there. Returns what went wrong, empty when all is in place.
    static QString Prepare(const QString& sample, const QString& folder);
    // The same for the running program when it is an installed one.
    static QString PrepareForRunningProgram();

  private:
    static QString CopyData0(const QString& sample, const QString& folder);
    static QString Link(const QString& target, const QString& link);
};
