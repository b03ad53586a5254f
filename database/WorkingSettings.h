#pragma once

#include <cstdint>

// The process-wide working settings. Three mirror columns of the settings
// row; the others carry the state of auto-browse across learning windows.
inline int32_t SelectedCount = 0;
inline int32_t RangeLevel = 0;
inline int32_t RepeatCount = 0;
inline int32_t AutoBrowse = 1;
inline int32_t TickCounter = 1;
inline int32_t SecondsPerCharacter = 0;

// Puts every working setting back to its value at program start (tests).
inline void ResetWorkingSettings() {
    SelectedCount = 0;
    RangeLevel = 0;
    RepeatCount = 0;
    AutoBrowse = 1;
    TickCounter = 1;
    SecondsPerCharacter = 0;
}
