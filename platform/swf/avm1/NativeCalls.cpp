#include "platform/swf/avm1/NativeCalls.h"

#include <QString>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {

Value answer(bool b) {
    return Value(b);
}

// A trainer has no camera or microphone: get() finds none.
Value noDevice(Vm&, const Value&, std::vector<Value>&) {
    return Value(Null{});
}

Value refused(Vm&, const Value&, std::vector<Value>&) {
    return answer(false);
}

// The offline player starts a product's download as done at once.
Value started(Vm&, const Value&, std::vector<Value>&) {
    return answer(true);
}

struct Entry {
    int category = 0;
    int index = 0;
    Value (*function)(Vm&, const Value&, std::vector<Value>&) = nullptr;
};

// What is not listed answers undefined.
constexpr Entry kEntries[] = {
    // clang-format off
    {2101, 202, netStreamCall},     // NetStream's methods
    {2102, 200, noDevice},          // Camera.get
    {2104, 200, noDevice},          // Microphone.get
    {2106, 202, sharedObjectFind},  // SharedObject.getLocal: the one the run has
    {2106, 204, sharedObjectOpen},  // a new one opened
    {2106, 205, refused},           // getRemote: offline, none opens
    {2201, 0, refused},             // System.Product: isRunning
    {2201, 1, refused},             // isInstalled
    {2201, 2, refused},             // launch
    {2201, 3, started},             // download
    // clang-format on
};

}  // namespace

Value NativeCalls::call(Vm& vm, int category, int index, const Value& self,
                        std::vector<Value> args) {
    Value asNative;
    if (Object* clip = vm.scriptClip()) asNative = vm.get(clip, "ASnative");
    if (asNative.isUndefined()) asNative = vm.get(vm.global(), "ASnative");
    Object* finder = asNative.asObject();
    if (!finder || !finder->isFunction()) return Value();
    Value native = vm.call(asNative, Value(), {double(category), double(index)});
    Object* f = native.asObject();
    if (!f || !f->isFunction()) return Value();
    return vm.call(native, self, std::move(args));
}

NativeFunction NativeCalls::find(int category, int index) {
    for (const Entry& e : kEntries)
        if (e.category == category && e.index == index) return e.function;
    return nullptr;
}

}  // namespace swf::avm1
