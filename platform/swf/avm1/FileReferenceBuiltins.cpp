#include <optional>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// What a FileReference keeps outside its properties: the form data an
// upload or download would send, once script gave some.
struct FileState : HostData {
    std::optional<QString> postData;
    void references(std::vector<Object*>&) const override {}
};

FileState* stateOf(const Value& self) {
    Object* o = self.asObject();
    return o ? dynamic_cast<FileState*>(o->hostData.get()) : nullptr;
}

// The chosen file's details, which each instance holds as properties of its
// own in this order. No file is ever chosen offline: they read undefined,
// and writing them changes nothing.
constexpr const char* kDetails[] = {"name",         "type",   "size", "modificationDate",
                                    "creationDate", "creator"};

// The accessors every instance shares, kept alive by the constructor.
struct Accessors {
    Object* detail = nullptr;
    Object* ignore = nullptr;
    Object* readPostData = nullptr;
    Object* writePostData = nullptr;
};

void defineOwnAccessor(Vm& vm, Object* o, const char* name, Object* get, Object* set) {
    Property& p = o->add(vm.key(name), name);
    p.flags = 0;
    p.getter = get;
    p.setter = set;
}

// Each instance and each list has listeners of its own, an enumerable
// member like the others; the prototype keeps a list too, which an
// instance whose own was deleted adds to and tells.
void ownListeners(Vm& vm, Object* o) {
    vm.define(o, "_listeners", vm.newArray(), 0);
}

// The player shows no file dialogs: every browse is cancelled, reported on
// a later frame as the reference reports a dialog the user closed.
Value browse(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    if (!o) return false;
    ListenerList::broadcastLater(vm, o, "onCancel", {o});
    return true;
}

Object* fileClass(Vm& vm, Object* package, const char* name, NativeFunction construct) {
    Object* proto = vm.newObject(vm.objectProto);
    Object* ctor = vm.newFunction(construct, construct);
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(package, name, ctor);
    ListenerList::attach(vm, proto);
    vm.defineMethod(proto, "browse", browse);
    return ctor;
}
}  // namespace

void installFileReference(Vm& vm) {
    Object* net = packageObject(vm, packageObject(vm, vm.global(), "flash"), "net");
    fileClass(vm, net, "FileReferenceList", [](Vm& vm, const Value& self, std::vector<Value>&) {
        Object* o = self.asObject();
        if (!o) return Value();
        // Movies of version 8 find an empty list until a browse fills it;
        // later ones find none.
        if (vm.version() <= 8) vm.define(o, "fileList", vm.newArray(), 0);
        ownListeners(vm, o);
        return Value();
    });

    Accessors a;
    a.detail = vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(); });
    a.ignore = vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(); });
    a.readPostData = vm.newFunction([](Vm&, const Value& self, std::vector<Value>&) {
        FileState* s = stateOf(self);
        return s && s->postData ? Value(*s->postData) : Value();
    });
    // Whatever is written is kept as text; null reads back as undefined does.
    a.writePostData = vm.newFunction([](Vm& vm, const Value& self, std::vector<Value>& args) {
        if (FileState* s = stateOf(self)) {
            Value v = arg(args, 0);
            s->postData = v.isNull() ? vm.toString(Value()) : vm.checkedString(vm.toString(v));
        }
        return Value();
    });
    Object* file =
        fileClass(vm, net, "FileReference", [a](Vm& vm, const Value& self, std::vector<Value>&) {
            Object* o = self.asObject();
            if (!o) return Value();
            o->hostData = std::make_unique<FileState>();
            for (const char* name : kDetails) defineOwnAccessor(vm, o, name, a.detail, a.ignore);
            defineOwnAccessor(vm, o, "postData", a.readPostData, a.writePostData);
            ownListeners(vm, o);
            // A single file's constructor then asks its native to set it up.
            NativeCalls::call(vm, 2204, 200, self, {self});
            return Value();
        });
    file->nativeInstances = true;
    file->hidden = {a.detail, a.ignore, a.readPostData, a.writePostData};
    Object* proto = vm.get(file, "prototype").asObject();
    // Nothing is sent or fetched: the calls are refused.
    auto refused = [](Vm&, const Value&, std::vector<Value>&) { return Value(false); };
    vm.defineMethod(proto, "upload", refused);
    vm.defineMethod(proto, "download", refused);
    vm.defineMethod(proto, "cancel",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(); });
}

}  // namespace swf::avm1
