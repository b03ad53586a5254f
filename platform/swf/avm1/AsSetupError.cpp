// AsSetupError("Name,Other"): the player's own set-up of its error kinds.
// It makes an Error for each name, named and worded by it, and keeps none:
// what a movie sees is the calls it makes on the way.
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ScriptMethods.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Error as the running script would name it: its timeline's first, then
// the global one, looked up afresh for each name.
Value errorClass(Vm& vm) {
    if (Object* clip = vm.scriptClip(); clip && vm.has(clip, "Error")) return vm.get(clip, "Error");
    return vm.get(vm.global(), "Error");
}

Value asSetupError(Vm& vm, const Value&, std::vector<Value>& args) {
    // The list comes from the value's own split, whatever it is.
    Value list = vm.callMethod(arg(args, 0), "split", {","});
    if (!list.asObject()) return Value();
    // The length is read again after each name, as a script's loop would.
    for (double i = 0; i < vm.toNumber(vm.get(list, "length")); ++i) {
        vm.spend();
        Value name = vm.get(list, Vm::indexName(size_t(i)));
        Value error = vm.construct(errorClass(vm), {});
        vm.set(error, "name", name);
        vm.set(error, "message", name);
    }
    return Value();
}
}  // namespace

void installAsSetupError(Vm& vm) {
    vm.defineMethod(vm.global(), "AsSetupError", asSetupError);
    // Script in the reference, so a function with a prototype.
    asScriptMethods(vm, vm.global(), {"AsSetupError"});
}

}  // namespace swf::avm1
