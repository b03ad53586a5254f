/*
 * Keeps one process-wide display mode and a growing log of change requests behind static calls, so
 * callers share the same state until Reset replaces both.
 */
#include "platform/win32/MemoryDisplay.h"

namespace {

struct State {
    MemoryDisplay::Mode current;
    std::vector<MemoryDisplay::Change> changes;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

void MemoryDisplay::Reset(Mode current) {
    TheState() = State{current, {}};
}

MemoryDisplay::Mode MemoryDisplay::Current() {
    return TheState().current;
}

const std::vector<MemoryDisplay::Change>& MemoryDisplay::Changes() {
    return TheState().changes;
}

bool MemoryDisplay::Accepts(const Mode& mode) {
    return mode.width != 0 && mode.height != 0;
}

void MemoryDisplay::Apply(const Change& change) {
    State& state = TheState();
    // Logged before the test, so a refused 0x600 request still appears in Changes.
    state.changes.push_back(change);
    if (Accepts(change.mode)) state.current = change.mode;
}
