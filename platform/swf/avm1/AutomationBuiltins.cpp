// flash.automation: the classes a test harness drives the reference player
// through. This player runs under no harness, so there is no configuration
// to read or write and no action to generate: every call gives undefined.
// Only a configuration names itself.
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// A class whose instances are script objects, its prototype's members
// listed in the order given.
Object* automationClass(Vm& vm, Object* package, const char* name) {
    Object* ctor = vm.newFunction(nothing, nothing);
    Object* proto = vm.newObject(vm.objectProto);
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(package, name, ctor);
    return proto;
}

void listed(Vm& vm, Object* proto, std::initializer_list<const char*> names) {
    for (const char* name : names) vm.defineMethod(proto, name, nothing, 0);
}
}  // namespace

void installAutomation(Vm& vm) {
    Object* automation = packageObject(vm, packageObject(vm, vm.global(), "flash"), "automation");

    Object* configuration = automationClass(vm, automation, "Configuration");
    listed(vm, configuration,
           {"getTestAutomationConfiguration", "getDeviceConfiguration", "setDeviceConfiguration"});
    vm.defineMethod(
        configuration, "valueOf", [](Vm&, const Value& self, std::vector<Value>&) { return self; },
        0);
    vm.defineMethod(
        configuration, "toString",
        [](Vm&, const Value&, std::vector<Value>&) { return Value("[AutomationConfiguration]"); },
        0);

    Object* generator = automationClass(vm, automation, "ActionGenerator");
    listed(vm, generator, {"generateAction", "generateActions", "valueOf", "toString"});

    // A capture has nothing to show either; its conversions are unlisted.
    Object* capture = automationClass(vm, automation, "StageCapture");
    vm.defineMethod(capture, "valueOf", nothing);
    vm.defineMethod(capture, "toString", nothing);
}

}  // namespace swf::avm1
