#pragma once

#include "platform/swf/KeyboardFocus.h"

namespace swf {

// The Selection object of script: the focus (getFocus, setFocus), the
// selected range of the focused field, and listeners told of each move.
class SelectionClass {
  public:
    static void install(avm1::Vm& vm, KeyboardFocus& focus);
};

}  // namespace swf
