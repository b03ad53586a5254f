#pragma once

#include "platform/swf/TextFieldHost.h"

namespace swf {

// The TextField class of script (its prototype's properties and methods),
// over the fields `host` keeps.
class TextFieldClass {
  public:
    static void install(avm1::Vm& vm, TextFieldHost& host);

  private:
    static void installProperties(avm1::Vm& vm, avm1::Object* proto, TextFieldHost& host);
    static void installMethods(avm1::Vm& vm, avm1::Object* proto, TextFieldHost& host);
    static void installTextExtent(avm1::Vm& vm);
};

}  // namespace swf
