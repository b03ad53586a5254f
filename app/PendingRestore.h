#pragma once

#include <optional>

#include "app/ModeSwitch.h"

// The user's display mode that this run still owes the display. The exit
// button puts the recorded mode back itself; every other way out (a signal,
// the window manager closing the start screen, the session ending) settles
// the debt here, and the keeper process settles it when the program dies.
class PendingRestore {
  public:
    // The mode to record as the user's at this start: the one found, unless
    // the display still shows a switch an earlier run of ours left behind,
    // whose original mode is then the user's and is owed from now on.
    static DisplayMode UsersMode(const DisplayMode& found);
    // A switch about to be made: owed from now until the run ends.
    static void Begin(const ModeSwitch& modeSwitch);
    // Puts the user's mode back when the display still shows the mode this
    // program set, then owes nothing. Any route out may call it, any number
    // of times.
    static void Settle();
    // What is owed now, if anything.
    static std::optional<ModeSwitch> Owed();

    // Requests the switch's original mode when the display still has the
    // size the switch set; a mode the user chose since is left alone.
    static void PutBack(const ModeSwitch& modeSwitch);
    // Whether a display in the mode `current` still shows the switch.
    static bool StillShows(const DisplayMode& current, const ModeSwitch& modeSwitch);
};
