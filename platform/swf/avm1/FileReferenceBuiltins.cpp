#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Value construct(Vm& vm, const Value& self, std::vector<Value>&) {
    if (Object* o = self.asObject()) ListenerList::attach(vm, o);
    return Value();
}

// A single file's constructor asks its native to set it up.
Value constructFile(Vm& vm, const Value& self, std::vector<Value>& args) {
    construct(vm, self, args);
    NativeCalls::call(vm, 2204, 200, self, {self});
    return Value();
}

// The player shows no file dialogs: every browse is cancelled, reported on
// a later frame as the reference reports a dialog the user closed.
Value browse(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    if (!o) return false;
    ListenerList::broadcastLater(vm, o, "onCancel", {o});
    return true;
}

Object* fileClass(Vm& vm, Object* package, const char* name, bool single) {
    Object* proto = vm.newObject(vm.objectProto);
    NativeFunction made = single ? constructFile : construct;
    Object* ctor = vm.newFunction(made, made);
    ctor->nativeInstances = single;
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(package, name, ctor);
    vm.defineMethod(proto, "browse", browse);
    return proto;
}
}  // namespace

void installFileReference(Vm& vm) {
    Object* net = packageObject(vm, packageObject(vm, vm.global(), "flash"), "net");
    fileClass(vm, net, "FileReferenceList", false);
    Object* file = fileClass(vm, net, "FileReference", true);
    // Nothing is sent or fetched: the calls are refused.
    auto refused = [](Vm&, const Value&, std::vector<Value>&) { return Value(false); };
    vm.defineMethod(file, "upload", refused);
    vm.defineMethod(file, "download", refused);
    vm.defineMethod(file, "cancel", [](Vm&, const Value&, std::vector<Value>&) { return Value(); });
}

}  // namespace swf::avm1
