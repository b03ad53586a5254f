#include "platform/swf/ClassRegistry.h"

#include "platform/swf/Movie.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClassAliases.h"

namespace swf {

using avm1::Object;
using avm1::Value;

void ClassRegistry::install(avm1::Vm& vm) {
    Object* objectCtor = vm.objectCtor;
    if (!objectCtor) return;
    // A null constructor takes the name's class away again; an object that
    // cannot be called (a movie clip) is refused, and so is a number, a
    // string or a boolean.
    vm.defineMethod(
        objectCtor, "registerClass", [this](avm1::Vm& vm, const Value&, std::vector<Value>& args) {
            if (args.size() < 2) return Value(false);
            const Movie& movie = movieOf_(vm.scriptClip());
            uint16_t id = movie.exportedId(vm.toString(args[0]).toStdString());
            Object* ctor = args[1].asObject();
            if (ctor ? !ctor->isFunction() : !args[1].isNull() && !args[1].isUndefined())
                return Value(false);
            avm1::ClassAliases::record(vm, vm.toString(args[0]), ctor);
            if (id && ctor && ctor->isFunction())
                classes_.insert_or_assign({&movie, id}, ctor);
            else
                classes_.erase({&movie, id});
            return Value(true);
        });
}

void ClassRegistry::construct(avm1::Vm& vm, Object* clip, Object* ctor) {
    Value proto = vm.get(ctor, QStringLiteral("prototype"));
    if (Object* p = proto.asObject()) clip->proto = p;
    // As `new` would have it: super() inside finds the base through this.
    vm.define(clip, "__constructor__", ctor);
    try {
        vm.call(ctor, clip, {});
    } catch (const avm1::ScriptThrow& t) {
        vm.reportUncaught(t.value);
    }
}

std::vector<Object*> ClassRegistry::roots() const {
    std::vector<Object*> out;
    for (const auto& [key, ctor] : classes_) out.push_back(ctor);
    return out;
}

}  // namespace swf
