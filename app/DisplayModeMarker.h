#pragma once

#include <optional>
#include <string>

#include "app/ModeSwitch.h"

// A small file of the user's own, one per X display, that says which switch
// of this program the display still carries. It outlives a run that ends
// without putting the user's mode back, so the next start can tell the mode
// it finds from the user's own. Plain POSIX, with no toolkit, so the keeper
// process can use it too.
class DisplayModeMarker {
  public:
    explicit DisplayModeMarker(std::string path);

    // The marker of the named display in the user's runtime folder
    // ($XDG_RUNTIME_DIR, else a private folder under /tmp); nothing when the
    // display has no name or no private folder can be had.
    static std::optional<DisplayModeMarker> ForDisplay(const std::string& displayName);

    // The switch the file records; nothing when there is no file or it is
    // not one of ours.
    std::optional<ModeSwitch> Read() const;
    // Replaces the file as a whole, readable by the user alone.
    bool Write(const ModeSwitch& modeSwitch) const;
    void Remove() const;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};
