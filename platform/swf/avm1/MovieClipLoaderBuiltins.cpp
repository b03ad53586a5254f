#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Value construct(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    if (!o) return Value();
    ListenerList::attach(vm, o);
    Vm::appendElement(vm.get(o, "_listeners").asObject(), o);
    return Value();
}

// Playing another movie inside this one is not built: a movie file that
// exists fails as one that cannot be read, so the movie's error handling
// runs instead of waiting for ever.
Value loadClip(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* target = arg(args, 1).asObject();
    if (!self.asObject() || !target || target->kind != ObjectKind::Clip) return false;
    ListenerList::broadcastLater(vm, self.asObject(), "onLoadError", {target, "URLNotFound"});
    return true;
}

Value progress(Vm& vm, const Value&, std::vector<Value>& args) {
    if (!arg(args, 0).asObject()) return Value();
    Object* p = vm.newObject();
    vm.set(p, "bytesLoaded", 0);
    vm.set(p, "bytesTotal", 0);
    return p;
}
}  // namespace

void installMovieClipLoader(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    makeClass(vm, "MovieClipLoader", proto, construct, construct);
    vm.defineMethod(proto, "loadClip", loadClip);
    vm.defineMethod(proto, "unloadClip", [](Vm&, const Value&, std::vector<Value>& args) {
        return Value(arg(args, 0).asObject() != nullptr);
    });
    vm.defineMethod(proto, "getProgress", progress);
}

}  // namespace swf::avm1
