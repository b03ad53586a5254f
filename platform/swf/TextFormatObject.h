#pragma once

#include "platform/swf/TextFormatData.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

// Moves formats between script TextFormat objects and TextFormatData.
class TextFormatObject {
  public:
    static TextFormatData read(avm1::Vm& vm, const avm1::Value& object);
    // A new TextFormat object: unset members read as null.
    static avm1::Value make(avm1::Vm& vm, const TextFormatData& f);
};

}  // namespace swf
