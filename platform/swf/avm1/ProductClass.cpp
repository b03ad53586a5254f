#include "platform/swf/avm1/ProductClass.h"

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
constexpr int kCategory = 2201;

// A method passing the product's name, then as many of its own arguments
// as `extra`; `withSelf` puts the product first.
NativeFunction method(int index, size_t extra, bool withSelf) {
    return [index, extra, withSelf](Vm& vm, const Value& self, std::vector<Value>& args) {
        std::vector<Value> passed;
        if (withSelf) passed.push_back(self);
        passed.push_back(vm.get(self, "name"));
        for (size_t i = 0; i < extra; ++i) passed.push_back(arg(args, i));
        return NativeCalls::call(vm, kCategory, index, self, std::move(passed));
    };
}
}  // namespace

void installProductClass(Vm& vm, Object* system) {
    Object* proto = vm.newObject(vm.objectProto);
    // The object keeps the product's name and locks all it holds.
    auto init = [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        if (!o) return Value();
        constexpr int kLocked = kDontEnum | kDontDelete | kReadOnly;
        vm.define(o, "name", arg(args, 0), kLocked);
        for (Property& p : o->properties()) p.flags |= kLocked;
        if (o->protoOwn) o->protoFlags |= kLocked;
        return Value();
    };
    Object* ctor = vm.newFunction(init, init);
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor, kDontEnum);
    vm.define(system, "Product", ctor);
    vm.defineMethod(proto, "isRunning", method(0, 0, false));
    vm.defineMethod(proto, "isInstalled", method(1, 0, false));
    vm.defineMethod(proto, "launch", method(2, 1, false));
    vm.defineMethod(proto, "download", method(3, 1, true));
    vm.defineMethod(proto, "installedVersion", method(4, 0, false));
}

}  // namespace swf::avm1
