#pragma once

// Every way the program can end gives the user's display mode back: the
// exit button does so itself; a window-manager close of the start screen,
// SIGTERM, SIGINT, SIGHUP and the session ending settle what is still owed
// here; a crash or kill -9 is left to the keeper process.
class ProgramEnding {
  public:
    // Call once, after the application object exists.
    static void Install();
};
