#pragma once

#include <memory>
#include <set>

namespace swf::avm1 {

class Vm;
class Object;

// What the keyboard and mouse did last, as Key and Mouse report it. The
// player writes it as input arrives.
struct InputState {
    std::set<int> keysDown;  // key codes
    std::set<int> toggled;   // caps lock and the like, flipped by each press
    int lastCode = 0;
    int lastAscii = 0;
    bool mouseHidden = false;
    Object* key = nullptr;    // the Key object, whose listeners hear keys
    Object* mouse = nullptr;  // the Mouse object
};

// Installs Key and Mouse in the global object, reading `state` when given:
// each world has its own objects for the same keyboard and mouse.
std::shared_ptr<InputState> installKeyAndMouse(Vm& vm, std::shared_ptr<InputState> state = {});
// Calls `method` on each listener added to `broadcaster`.
void broadcast(Vm& vm, Object* broadcaster, const char* method);

}  // namespace swf::avm1
