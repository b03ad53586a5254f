#pragma once

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

// A value thrown by script (Throw, or a built-in that throws); Try catches it.
struct ScriptThrow {
    Value value;
};

// Ends the running script for good: the action budget is spent, the calls
// are nested too deep or the movie asked to quit. No Try catches it.
struct ScriptAbort {
    enum class Reason { Budget, Recursion, Memory, Quit } reason;
};

}  // namespace swf::avm1
