#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// The program opens no network connections: every connect is refused, as
// the reference reports a refused one, by onConnect(false) on a later frame.
Value connect(Vm& vm, const Value& self, std::vector<Value>&) {
    if (!self.asObject()) return false;
    callLater(vm, self, "onConnect", {false});
    return true;
}

Value onData(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value xml = vm.construct(vm.get(vm.global(), "XML"), {arg(args, 0)});
    vm.callMethod(self, "onXML", {xml});
    return Value();
}

}  // namespace

void installXmlSocket(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    // Each socket holds the milliseconds a connect may take, listed.
    auto init = [](Vm& vm, const Value& self, std::vector<Value>&) {
        if (Object* o = self.asObject()) vm.define(o, "timeout", 20000.0, 0);
        return Value();
    };
    makeClass(vm, "XMLSocket", proto, init, init);
    vm.defineMethod(proto, "connect", connect);
    vm.defineMethod(proto, "send", nothing);
    vm.defineMethod(proto, "close", nothing);
    vm.defineMethod(proto, "onData", onData);
}

}  // namespace swf::avm1
