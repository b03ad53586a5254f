#include "platform/swf/avm1/Builtins.h"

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

void installBuiltins(Vm& vm) {
    installObjectAndFunction(vm);
    installArray(vm);
    installString(vm);
    installNumberBooleanMath(vm);
    installGlobalFunctions(vm);
    installMovieClip(vm);
    installTextFormat(vm);
}

}  // namespace swf::avm1
