#pragma once

#include <QString>

#include "platform/ui/ProgramFolder.h"

// Points the program-folder lookup at a folder of the test's own for as long
// as the guard lives, then puts back the folder it pointed at before.
class ProgramFolderOverride {
  public:
    explicit ProgramFolderOverride(const QString& folder)
        : previous_(ProgramFolder::OverrideForTests()) {
        ProgramFolder::OverrideForTests(folder);
    }
    ~ProgramFolderOverride() { ProgramFolder::OverrideForTests(previous_); }
    ProgramFolderOverride(const ProgramFolderOverride&) = delete;
    ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;

  private:
    QString previous_;
};
