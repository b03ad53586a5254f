#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// What the reference tells of a chosen file. No file is ever chosen here,
// so each reads undefined, and none can be written.
constexpr const char* kFileFacts[] = {"name",         "type",   "size", "modificationDate",
                                      "creationDate", "creator"};

Object* fileFact(Vm& vm) {
    return vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(); });
}

// A file's postData is kept as text; undefined and null are kept as the
// word "undefined", as the reference writes them.
Value postData(Vm&, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    return o && !o->hidden.empty() ? o->hidden[0] : Value();
}

Value setPostData(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    Value v = arg(args, 0);
    o->hidden.resize(1);
    o->hidden[0] = v.isVoid() ? QStringLiteral("undefined") : vm.toString(v);
    return Value();
}

// Each file gets its own, listed members and listener array; the
// broadcasting methods, and an array of last resort, are the prototype's.
Value newFile(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    if (!o) return Value();
    for (const char* name : kFileFacts) {
        Property& p = o->add(vm.key(name), name);
        p.getter = fileFact(vm);
    }
    Property& data = o->add(vm.key("postData"), "postData");
    data.getter = vm.newFunction(postData);
    data.setter = vm.newFunction(setPostData);
    vm.define(o, "_listeners", vm.newArray(), 0);
    return Value();
}

Value newList(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    if (!o) return Value();
    // Movies of version 8 find an empty list until a browse fills it; later
    // ones find none.
    if (vm.version() <= 8) vm.define(o, "fileList", vm.newArray(), 0);
    vm.define(o, "_listeners", vm.newArray(), 0);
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

Object* fileClass(Vm& vm, Object* package, const char* name, const NativeFunction& init,
                  bool nativeInstances) {
    Object* proto = vm.newObject(vm.objectProto);
    Object* ctor = vm.newFunction(init, init);
    ctor->nativeInstances = nativeInstances;
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(package, name, ctor);
    ListenerList::attach(vm, proto);
    vm.defineMethod(proto, "browse", browse);
    return proto;
}
}  // namespace

void installFileReference(Vm& vm) {
    Object* net = packageObject(vm, packageObject(vm, vm.global(), "flash"), "net");
    fileClass(vm, net, "FileReferenceList", newList, false);
    Object* file = fileClass(vm, net, "FileReference", newFile, true);
    // Nothing is sent or fetched: the calls are refused.
    auto refused = [](Vm&, const Value&, std::vector<Value>&) { return Value(false); };
    vm.defineMethod(file, "upload", refused);
    vm.defineMethod(file, "download", refused);
    vm.defineMethod(file, "cancel", [](Vm&, const Value&, std::vector<Value>&) { return Value(); });
}

}  // namespace swf::avm1
