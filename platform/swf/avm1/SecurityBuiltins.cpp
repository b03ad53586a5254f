// System.security. The reference makes it with `new` of a constructor it
// keeps on the object, so it holds __proto__ and __constructor__ as any
// object script makes; PolicyFileResolver hangs from it.
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Object* scriptClass(Vm& vm, const NativeFunction& init) {
    Object* ctor = vm.newFunction(init, init);
    Object* proto = vm.newObject(vm.objectProto);
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    return ctor;
}
}  // namespace

// Offline, every domain question is answered the same way, and no policy
// file is ever fetched, so a resolver is never asked to resolve one.
void installSecurity(Vm& vm, Object* system) {
    Object* s = vm.construct(scriptClass(vm, nothing), {}).asObject();
    vm.define(system, "security", s);
    vm.define(s, "sandboxType", "localWithNetwork", kDontDelete | kReadOnly);
    vm.defineMethod(s, "allowDomain", nothing);
    vm.defineMethod(s, "allowInsecureDomain", nothing);
    vm.defineMethod(s, "loadPolicyFile", nothing);

    Object* resolver = scriptClass(vm, nothing);
    vm.defineMethod(vm.get(resolver, "prototype").asObject(), "resolve", nothing, 0);
    vm.define(s, "PolicyFileResolver", resolver);
}

}  // namespace swf::avm1
