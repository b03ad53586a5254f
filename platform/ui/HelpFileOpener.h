#pragma once

#include <QString>

// Opens a CHM help file: with the desktop's program for CHM when one is
// registered, otherwise (or when that program cannot be started) in the
// program's own help window. A file that is missing or unreadable is said
// so in a message box.
class HelpFileOpener {
  public:
    static void Open(const QString& path);

  private:
    static void ShowOwnWindow(const QString& path);
};
