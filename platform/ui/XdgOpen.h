#pragma once

#include <QString>
#include <functional>

// Hands a file or web address to the desktop's opener (xdg-open), which
// picks the program the user chose for it. The opener's answer comes later:
// `onFailure` runs on the user-interface thread when it cannot be started
// or reports that no program could open the target.
class XdgOpen {
  public:
    static void Open(const QString& target, std::function<void()> onFailure);
    // Openers started and not yet heard back from and freed.
    static int Pending();
};
