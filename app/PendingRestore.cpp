#include "app/PendingRestore.h"

#include "app/DisplayModeKeeper.h"
#include "app/DisplayModeMarker.h"
#include "app/DisplayModeRequest.h"
#include "platform/win32/Win32.h"

namespace {

struct Debt {
    ModeSwitch modeSwitch;
    std::optional<DisplayModeMarker> marker;
};

std::optional<Debt>& Owing() {
    static std::optional<Debt> debt;
    return debt;
}

// Only a display other programs share outlives the run, so only such a
// display gets a marker.
std::optional<DisplayModeMarker> MarkerOfThisDisplay() {
    return DisplayModeMarker::ForDisplay(DisplayBackend::Open()->DisplayName());
}

void Owe(const ModeSwitch& modeSwitch, const std::optional<DisplayModeMarker>& marker) {
    Owing() = Debt{modeSwitch, marker};
    DisplayModeKeeper::Owe(modeSwitch, marker ? marker->Path() : std::string());
}

}  // namespace

DisplayMode PendingRestore::UsersMode(const DisplayMode& found) {
    const auto marker = MarkerOfThisDisplay();
    if (!marker) return found;
    const auto earlier = marker->Read();
    if (earlier && StillShows(found, *earlier)) {
        Owe(*earlier, marker);
        return earlier->from;
    }
    // The user has chosen a mode since: the old switch is no longer on show.
    marker->Remove();
    return found;
}

void PendingRestore::Begin(const ModeSwitch& modeSwitch) {
    const auto marker = MarkerOfThisDisplay();
    if (marker) marker->Write(modeSwitch);
    Owe(modeSwitch, marker);
}

void PendingRestore::Settle() {
    const auto debt = Owing();
    if (!debt) return;
    PutBack(debt->modeSwitch);
    if (debt->marker) debt->marker->Remove();
    Owing().reset();
    DisplayModeKeeper::Settled();
}

std::optional<ModeSwitch> PendingRestore::Owed() {
    if (!Owing()) return std::nullopt;
    return Owing()->modeSwitch;
}

void PendingRestore::PutBack(const ModeSwitch& modeSwitch) {
    DEVMODEA current = DisplayModeRequest::Cleared();
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current)) return;
    if (!StillShows({current.dmPelsWidth, current.dmPelsHeight, current.dmDisplayFrequency},
                    modeSwitch))
        return;
    DisplayModeRequest::Make(modeSwitch.from.width, modeSwitch.from.height,
                             modeSwitch.from.frequency);
}

// The rate is left out: the server may run the asked size at a rate a
// little off the one asked for.
bool PendingRestore::StillShows(const DisplayMode& current, const ModeSwitch& modeSwitch) {
    return current.width == modeSwitch.to.width && current.height == modeSwitch.to.height;
}
