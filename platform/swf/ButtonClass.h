#pragma once

#include "platform/swf/ButtonHost.h"

namespace swf {

// The Button class of script: its prototype's settings (enabled,
// useHandCursor) and methods, over the buttons `host` keeps.
class ButtonClass {
  public:
    static void install(avm1::Vm& vm, ButtonHost& host);
};

}  // namespace swf
