#pragma once

#include <QSize>

// After a display-mode switch the X server tells the toolkit of the new
// screen size by an event of its own, some time later. Windows placed before
// that event would be placed on the old size.
class ScreenChangeWait {
  public:
    // Runs the event loop, user input held back, until the toolkit's primary
    // screen has the given size or the deadline passes. Returns at once on a
    // platform whose screens do not follow the X display (offscreen).
    static bool ForSize(QSize size, int deadlineMs = 3000);
};
