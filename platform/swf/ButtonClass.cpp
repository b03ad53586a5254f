#include "platform/swf/ButtonClass.h"

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ScriptMethods.h"

namespace swf {

using avm1::Object;
using avm1::Value;
using avm1::Vm;

void ButtonClass::install(Vm& vm, ButtonHost& host) {
    Object* proto = vm.newObject(vm.objectProto);
    auto construct = [](Vm&, const Value& self, std::vector<Value>&) { return self; };
    avm1::makeClass(vm, "Button", proto, construct, construct)->nativeInstances = true;
    // Plain values: script's own settings shadow them per button.
    vm.define(proto, "enabled", true);
    vm.define(proto, "useHandCursor", true);
    // Each button answers for these itself; anything else that has the
    // prototype reads them as undefined and keeps nothing written.
    constexpr int kFromVersion8 = 0x1000;
    for (const char* name : {"scale9Grid", "filters", "cacheAsBitmap", "blendMode", "tabIndex"}) {
        avm1::Property& p = proto->add(vm.key(name), name);
        p.flags = qstrcmp(name, "tabIndex") == 0 ? 0 : kFromVersion8;
        QString member = name;
        p.getter = vm.newFunction([&host, member](Vm&, const Value& self, std::vector<Value>&) {
            Value out;
            Object* o = self.asObject();
            if (ButtonHost::placed(o) && host.getProperty(o, member, out)) return out;
            return Value();
        });
        p.setter =
            vm.newFunction([&host, member](Vm&, const Value& self, std::vector<Value>& args) {
                Object* o = self.asObject();
                if (ButtonHost::placed(o)) host.setProperty(o, member, avm1::arg(args, 0));
                return Value();
            });
    }
    vm.defineMethod(proto, "getDepth", [&host](Vm&, const Value& self, std::vector<Value>&) {
        return host.depth(self.asObject());
    });
    // for..in lists the prototype's members, in the reference's order.
    avm1::listMembers(vm, proto,
                      {"useHandCursor", "enabled", "getDepth", "scale9Grid", "filters",
                       "cacheAsBitmap", "blendMode", "tabIndex"});
}

}  // namespace swf
