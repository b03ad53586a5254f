#pragma once

#include <QString>

// The user's temporary folder, ending in a separator ($TMPDIR, else /tmp).
class TempFolder {
  public:
    static QString Path();
};
