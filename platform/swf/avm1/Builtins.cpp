#include "platform/swf/avm1/Builtins.h"

#include "platform/swf/avm1/BitmapFilter.h"
#include "platform/swf/avm1/GeomClasses.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

Object* makeClass(Vm& vm, const char* name, Object* prototype, const NativeFunction& call,
                  const NativeFunction& construct) {
    Object* ctor = vm.newFunction(call, construct);
    vm.define(ctor, "prototype", prototype, kDontEnum | kDontDelete);
    vm.define(prototype, "constructor", ctor);
    vm.define(vm.global(), name, ctor);
    return ctor;
}

void callLater(Vm& vm, const Value& self, const QString& method, std::vector<Value> args) {
    Vm::Timer t{};
    t.self = self;
    t.method = method;
    t.args = std::move(args);
    t.interval = 0;
    t.due = vm.clock();
    t.repeat = false;
    vm.addTimer(std::move(t));
}

Object* packageObject(Vm& vm, Object* parent, const char* name) {
    // Read past the version bits: movies before 8 cannot see the packages.
    if (const Property* p = parent->find(vm.key(name)); p && p->value.asObject())
        return p->value.asObject();
    Object* made = vm.newObject();
    constexpr int kFromVersion8 = 0x1000;  // ASSetPropFlags' bit
    vm.define(parent, name, made, parent == vm.global() ? kDontEnum | kFromVersion8 : kDontEnum);
    return made;
}

void installBuiltins(Vm& vm) {
    installObjectAndFunction(vm);
    installArray(vm);
    installString(vm);
    installNumberBooleanMath(vm);
    installDate(vm);
    installGlobalFunctions(vm);
    ListenerList::install(vm);
    installMovieClip(vm);
    installTextFormat(vm);
    installXml(vm);
    installXmlSocket(vm);
    installLoaders(vm);
    installExternalInterface(vm);
    installStage(vm);
    installSystem(vm);
    installMovieClipLoader(vm);
    installContextMenu(vm);
    installLocalConnection(vm);
    installSharedObject(vm);
    installSound(vm);
    installFileReference(vm);
    installMedia(vm);
    installDesktop(vm);
    installGeom(vm);
    installFilters(vm);
    installBitmapData(vm);
    installAsNative(vm);
    installAsSetupError(vm);
    installAutomation(vm);
}

Value nothing(Vm&, const Value&, std::vector<Value>&) {
    return Value();
}

}  // namespace swf::avm1
