#pragma once

#include <string>

#include "app/ModeSwitch.h"

// A small process that outlives the program: it holds one end of a socket
// for the whole run and, when the socket closes while a switch is still
// owed (the program was killed or crashed), puts the user's mode back and
// removes the switch's marker. The program tells it what is owed as it goes.
class DisplayModeKeeper {
  public:
    // Forks the keeper. Call first in main, while the process still has one
    // thread and no toolkit: the child carries on with nothing but its own
    // code. Without a keeper the calls below do nothing.
    static void Start();
    // The switch now owed, and the marker file that records it (may be empty).
    static void Owe(const ModeSwitch& modeSwitch, const std::string& markerPath);
    // Nothing is owed any more.
    static void Settled();
};
