#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/swf/TagRecords.h"

namespace swf {

// Clip events as a placement's handlers name them, in the order of their
// bits in the file (the second and third bytes exist from version 6).
namespace ClipEvent {
enum : uint32_t {
    Load = 1u << 0,
    EnterFrame = 1u << 1,
    Unload = 1u << 2,
    MouseMove = 1u << 3,
    MouseDown = 1u << 4,
    MouseUp = 1u << 5,
    KeyDown = 1u << 6,
    KeyUp = 1u << 7,
    Data = 1u << 8,
    Initialize = 1u << 9,
    Press = 1u << 10,
    Release = 1u << 11,
    ReleaseOutside = 1u << 12,
    RollOver = 1u << 13,
    RollOut = 1u << 14,
    DragOver = 1u << 15,
    DragOut = 1u << 16,
    KeyPress = 1u << 17,
    Construct = 1u << 18,
};
}  // namespace ClipEvent

// The state changes a button's actions wait for, as their bits stand; a key
// press is a code of its own beside them.
namespace ButtonCondition {
enum : uint16_t {
    IdleToOverUp = 1u << 0,
    OverUpToIdle = 1u << 1,
    OverUpToOverDown = 1u << 2,
    OverDownToOverUp = 1u << 3,
    OverDownToOutDown = 1u << 4,
    OutDownToOverDown = 1u << 5,
    OutDownToIdle = 1u << 6,
    IdleToOverDown = 1u << 7,
    OverDownToIdle = 1u << 8,
};
}  // namespace ButtonCondition

// One handler: the events (clip) or state changes (button) it answers, the
// key it waits for (0: none) and its actions.
struct EventHandler {
    uint32_t events = 0;
    uint8_t key = 0;
    DoAction actions;
};
using EventHandlers = std::vector<EventHandler>;

// Reads the handlers that placements and buttons keep as raw bytes. A
// damaged record ends the list; those before it stand.
class EventActions {
  public:
    static std::shared_ptr<const EventHandlers> clip(const Bytes& raw, int swfVersion);
    // DefineButton's one block answers a release over the button.
    static std::shared_ptr<const EventHandlers> button(const DefineButton& b);
};

}  // namespace swf
