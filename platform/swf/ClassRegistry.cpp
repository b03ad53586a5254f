#include "platform/swf/ClassRegistry.h"

#include "platform/swf/Movie.h"
#include "platform/swf/avm1/Builtins.h"

namespace swf {

using avm1::Object;
using avm1::Value;

void ClassRegistry::install(avm1::Vm& vm) {
    Object* objectCtor = vm.objectCtor;
    if (!objectCtor) return;
    // A null constructor takes the name's class away again.
    vm.defineMethod(objectCtor, "registerClass",
                    [this](avm1::Vm& vm, const Value&, std::vector<Value>& args) {
                        if (args.size() < 2) return Value(false);
                        QString name = vm.toString(args[0]);
                        Object* ctor = args[1].asObject();
                        if (ctor && ctor->isFunction())
                            classes_.insert(name, ctor);
                        else
                            classes_.remove(name);
                        return Value(true);
                    });
}

Object* ClassRegistry::classFor(const Movie& movie, uint16_t characterId) const {
    if (!characterId) return nullptr;
    for (auto it = classes_.constBegin(); it != classes_.constEnd(); ++it)
        if (movie.exportedId(it.key().toStdString()) == characterId) return it.value();
    return nullptr;
}

void ClassRegistry::construct(avm1::Vm& vm, Object* clip, Object* ctor) {
    Value proto = vm.get(ctor, QStringLiteral("prototype"));
    if (Object* p = proto.asObject()) clip->proto = p;
    try {
        vm.call(ctor, clip, {});
    } catch (const avm1::ScriptThrow& t) {
        vm.reportUncaught(t.value);
    }
}

std::vector<Object*> ClassRegistry::roots() const {
    return {classes_.begin(), classes_.end()};
}

}  // namespace swf
