#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ProductClass.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// What a desktop player without a browser reports of itself.
void installCapabilities(Vm& vm, Object* system) {
    Object* c = vm.newObject();
    vm.define(system, "capabilities", c);
    const std::pair<const char*, Value> fields[] = {
        {"version", "LNX 8,0,0,0"},
        {"os", "Linux"},
        {"manufacturer", "Adobe Linux"},
        {"playerType", "StandAlone"},
        {"language", "zh-CN"},
        {"screenResolutionX", 1024},
        {"screenResolutionY", 768},
        {"screenDPI", 72},
        {"screenColor", "color"},
        {"pixelAspectRatio", 1},
        {"hasAudio", true},
        {"hasMP3", true},
        {"hasAudioEncoder", false},
        {"hasVideoEncoder", false},
        {"hasEmbeddedVideo", true},
        {"hasStreamingAudio", true},
        {"hasStreamingVideo", false},
        {"hasPrinting", false},
        {"hasAccessibility", false},
        {"hasScreenBroadcast", false},
        {"hasScreenPlayback", false},
        {"isDebugger", false},
        {"localFileReadDisable", false},
        {"avHardwareDisable", true},
        {"windowlessDisable", true},
    };
    for (const auto& [name, value] : fields) vm.define(c, name, value, kDontDelete | kReadOnly);
}

}  // namespace

void installSystem(Vm& vm) {
    Object* system = vm.newObject();
    vm.define(vm.global(), "System", system);
    installCapabilities(vm, system);
    installSecurity(vm, system);
    vm.define(system, "useCodepage", false, 0);
    vm.define(system, "exactSettings", true, 0);
    vm.defineMethod(system, "showSettings", nothing);
    vm.defineMethod(system, "setClipboard", nothing);
    installProductClass(vm, system);
}

}  // namespace swf::avm1
