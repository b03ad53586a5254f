#pragma once

#include <cstdint>

#include "database/WorkingSettings.h"

// Puts the six working settings back to the values they had when the guard
// was made, whatever the test did to them in between.
class WorkingSettingsGuard {
  public:
    WorkingSettingsGuard() = default;
    ~WorkingSettingsGuard() {
        SelectedCount = saved_[0];
        RangeLevel = saved_[1];
        RepeatCount = saved_[2];
        AutoBrowse = saved_[3];
        TickCounter = saved_[4];
        SecondsPerCharacter = saved_[5];
    }
    WorkingSettingsGuard(const WorkingSettingsGuard&) = delete;
    WorkingSettingsGuard& operator=(const WorkingSettingsGuard&) = delete;

  private:
    const int32_t saved_[6] = {SelectedCount, RangeLevel,  RepeatCount,
                               AutoBrowse,    TickCounter, SecondsPerCharacter};
};
