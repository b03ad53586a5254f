// System.Product: the reference's handle on a product its installer may
// fetch and start. The object keeps the product's name and locks all it
// holds; offline, no product is installed, running or started, and asking
// for one to be fetched is taken.
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Value init(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    constexpr int kLocked = kDontEnum | kDontDelete | kReadOnly;
    vm.define(o, "name", arg(args, 0), kLocked);
    for (Property& p : o->properties()) p.flags |= kLocked;
    if (o->protoOwn) o->protoFlags |= kLocked;
    return Value();
}

Value no(Vm&, const Value&, std::vector<Value>&) {
    return false;
}
}  // namespace

void installProduct(Vm& vm, Object* system) {
    Object* ctor = vm.newFunction(init, init);
    Object* proto = vm.newObject(vm.objectProto);
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(system, "Product", ctor);
    vm.defineMethod(proto, "isRunning", no);
    vm.defineMethod(proto, "isInstalled", no);
    vm.defineMethod(proto, "launch", no);
    vm.defineMethod(proto, "download", [](Vm&, const Value&, std::vector<Value>&) { return true; });
    vm.defineMethod(proto, "installedVersion", nothing);
}

}  // namespace swf::avm1
