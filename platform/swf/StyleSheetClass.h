#pragma once

#include "platform/swf/TextFormatData.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

// TextField.StyleSheet: named styles as script gives them, kept in "_css"
// as copies, and each one's TextFormat, as the sheet's transform makes it,
// in "_styles", where fields look them up.
class StyleSheetClass {
  public:
    // Puts the class on the TextField constructor.
    static void install(avm1::Vm& vm, avm1::Object* textField);
    // The format a sheet gives the style `name` ("p", ".note"), from what
    // its transform made; nothing when it has no such style.
    static std::optional<TextFormatData> format(avm1::Vm& vm, const avm1::Value& sheet,
                                                const QString& name);
};

}  // namespace swf
