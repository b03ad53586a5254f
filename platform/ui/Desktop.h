#pragma once

#include <QString>
#include <functional>

// Services of the desktop the program hands work to: the shell's "open" and
// the system beep. Tests replace the handlers to see what was asked.
class Desktop {
  public:
    // Opens a file or web address with the desktop's chosen program. When
    // none can be started the user is told, with the address to open by
    // hand; a CHM file with no program for it opens in our own help window.
    static void ShellOpen(const QString& target);
    // The system's default beep (MessageBeep with the given type).
    static void MessageBeep(unsigned type);
    // Lets pending window messages be handled.
    static void ProcessMessages();

    static void SetShellHandler(std::function<void(const QString&)> handler);
    static void SetBeepHandler(std::function<void(unsigned)> handler);
};
