#pragma once

#include <QString>

// The folder of the running program file, always ending in a separator; for
// a program installed for the whole system, the user's own program folder
// (see UserProgramFolder).
// Computed afresh at each call: nothing caches it. Paths are formed by
// appending a text that itself starts with a separator, so they carry a
// doubled separator, which the file system reads as one.
class ProgramFolder {
  public:
    static QString Path();
    // Tests point the lookup at their own folder; an empty text undoes it.
    static void OverrideForTests(const QString& folder);
    // The folder the tests point the lookup at, empty when none.
    static QString OverrideForTests();
};
