#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Value answer(bool value) {
    return value;
}

// No screen reader is attached to the trainer's player.
void installAccessibility(Vm& vm) {
    Object* a = vm.newObject();
    vm.define(vm.global(), "Accessibility", a);
    vm.defineMethod(a, "isActive",
                    [](Vm&, const Value&, std::vector<Value>&) { return answer(false); });
    vm.defineMethod(a, "updateProperties", nothing);
    vm.defineMethod(a, "sendEvent", nothing);
}

// The player prints nothing: a job never starts, so pages are refused.
// Its page sizes are read-only, listed, and 0 until a job starts, which
// none does.
void installPrintJob(Vm& vm) {
    Object* proto = vm.newObject();
    makeClass(vm, "PrintJob", proto, nothing, [](Vm&, const Value& self, std::vector<Value>&) {
        return self;
    })->nativeInstances = true;
    for (const char* name :
         {"paperHeight", "paperWidth", "pageHeight", "pageWidth", "orientation"}) {
        Property& size = proto->add(vm.key(name), name);
        size.getter =
            vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(0.0); });
    }
    auto refused = [](Vm&, const Value&, std::vector<Value>&) { return answer(false); };
    vm.defineMethod(proto, "start", refused);
    vm.defineMethod(proto, "addPage", refused);
    vm.defineMethod(proto, "send", nothing);
}

// No input method editor is open in the player: it is off and its mode
// unknown; changing it is refused.
void installIme(Vm& vm) {
    Object* system = vm.get(vm.global(), "System").asObject();
    if (!system) return;
    Object* ime = vm.newObject();
    vm.define(system, "IME", ime);
    for (const char* mode :
         {"ALPHANUMERIC_FULL", "ALPHANUMERIC_HALF", "CHINESE", "JAPANESE_HIRAGANA",
          "JAPANESE_KATAKANA_FULL", "JAPANESE_KATAKANA_HALF", "KOREAN", "UNKNOWN"})
        vm.define(ime, mode, mode, kDontEnum | kDontDelete | kReadOnly);
    auto refused = [](Vm&, const Value&, std::vector<Value>&) { return answer(false); };
    vm.defineMethod(ime, "getEnabled", refused);
    vm.defineMethod(ime, "setEnabled", refused);
    vm.defineMethod(ime, "setConversionMode", refused);
    vm.defineMethod(ime, "setCompositionString", refused);
    vm.defineMethod(ime, "doConversion", refused);
    vm.defineMethod(ime, "getConversionMode",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value("UNKNOWN"); });
    ListenerList::attach(vm, ime);
}
}  // namespace

void installDesktop(Vm& vm) {
    installAccessibility(vm);
    installPrintJob(vm);
    installIme(vm);
}

}  // namespace swf::avm1
