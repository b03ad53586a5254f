#pragma once

#include <sys/types.h>

#include <QString>

// The user's temporary folder, ending in a separator: $TMPDIR, else
// $XDG_RUNTIME_DIR, else a folder of the user's own under /tmp. Empty when
// that folder cannot be had safely, so that writing there fails.
class TempFolder {
  public:
    static QString Path();
    // The folder "shizi-<owner>" in `base`, made with mode 0700 when missing.
    // An existing one is taken only if it is a real folder (not a symbolic
    // link) that belongs to `owner`; its mode is then set back to 0700.
    // Empty when it cannot be made or is refused.
    static QString PrivateFolder(const QString& base, uid_t owner);
};
