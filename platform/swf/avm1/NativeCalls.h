#pragma once

#include <vector>

#include "platform/swf/avm1/Object.h"
#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;

// Where the reference writes a class in script over its numbered natives,
// the class's methods fetch them at each call through `ASnative`, as the
// calling script sees that name: a movie that puts its own ASnative in
// its way sees every call the class makes.
class NativeCalls {
  public:
    // ASnative(category, index), found as the calling script finds it, then
    // called on `self` with `args`; undefined when either is no function.
    static Value call(Vm& vm, int category, int index, const Value& self, std::vector<Value> args);
    // The function this machine has for ASnative(category, index) of the
    // classes that call through it; null for any other number.
    static NativeFunction find(int category, int index);
};

// ASnative(2101, 202), what a NetStream's methods ask of the player: the
// stream, the method's name, null, then its arguments (MediaBuiltins).
Value netStreamCall(Vm& vm, const Value& self, std::vector<Value>& args);

// ASnative(2106, 202): the shared object the run has for a name, if any;
// ASnative(2106, 204): opens a new one for a name (SharedObjectBuiltins).
Value sharedObjectFind(Vm& vm, const Value& self, std::vector<Value>& args);
Value sharedObjectOpen(Vm& vm, const Value& self, std::vector<Value>& args);

}  // namespace swf::avm1
