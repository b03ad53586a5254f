#include "platform/swf/avm1/RemoteLsoUsage.h"

#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

void installRemoteLsoUsage(Vm& vm) {
    Object* usage = vm.newObject();
    vm.define(vm.global(), "RemoteLSOUsage", usage, kDontEnum);
    vm.defineMethod(usage, "getURLPageSupport", [](Vm& vm, const Value& self, std::vector<Value>&) {
        return NativeCalls::call(vm, 2198, 101, self, {});
    });
}

}  // namespace swf::avm1
