#pragma once

#include <cstdint>
#include <vector>

// The in-memory display used when no X display is present (and by tests):
// one current mode and a record of every change requested.
class MemoryDisplay {
  public:
    struct Mode {
        uint32_t width = 1024;
        uint32_t height = 768;
        uint32_t frequency = 60;
    };
    struct Change {
        Mode mode;
        uint32_t fields = 0;
        uint32_t flags = 0;
    };

    static void Reset(Mode current);
    static Mode Current();
    static const std::vector<Change>& Changes();
    // Whether a requested mode can be taken: a screen needs a width and a height.
    static bool Accepts(const Mode& mode);
    // Used by the services when no X display is present: records the change
    // and, when accepted, makes its mode the current one.
    static void Apply(const Change& change);
};
