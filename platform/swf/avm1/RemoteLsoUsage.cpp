#include "platform/swf/avm1/RemoteLsoUsage.h"

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/ScriptMethods.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

void installRemoteLsoUsage(Vm& vm) {
    // What the browser's page allows of remote shared objects: offline
    // there is no page to ask. It is a function, as the reference's script
    // makes it.
    Object* usage = vm.newFunction(nothing, nothing);
    vm.define(vm.global(), "RemoteLSOUsage", usage);
    asScriptMethods(vm, vm.global(), {"RemoteLSOUsage"});
    vm.defineMethod(usage, "getURLPageSupport", [](Vm& vm, const Value& self, std::vector<Value>&) {
        return NativeCalls::call(vm, 2198, 101, self, {});
    });
}

}  // namespace swf::avm1
