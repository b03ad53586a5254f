#include "platform/swf/avm1/ListenerList.h"

#include <algorithm>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Object* listenersOf(Vm& vm, const Value& self) {
    Object* list = vm.get(self, "_listeners").asObject();
    return list && list->kind == ObjectKind::Array ? list : nullptr;
}

// Adding a listener again moves it to the end, as the reference's
// remove-then-push does.
Value addListener(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* list = listenersOf(vm, self);
    if (!list) return false;
    std::vector<Value> e = Vm::ownElements(list);
    auto same = [&](const Value& v) { return Vm::strictEquals(v, arg(args, 0)); };
    e.erase(std::remove_if(e.begin(), e.end(), same), e.end());
    e.push_back(arg(args, 0));
    Vm::replaceElements(list, e);
    return true;
}

Value removeListener(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* list = listenersOf(vm, self);
    if (!list) return false;
    std::vector<Value> e = Vm::ownElements(list);
    auto it = std::find_if(e.begin(), e.end(),
                           [&](const Value& v) { return Vm::strictEquals(v, arg(args, 0)); });
    if (it == e.end()) return false;
    e.erase(it);
    Vm::replaceElements(list, e);
    return true;
}

Value broadcastMessage(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (args.empty() || !self.asObject()) return Value();
    std::vector<Value> rest(args.begin() + 1, args.end());
    ListenerList::broadcast(vm, self.asObject(), vm.toString(args[0]), rest);
    return Value();
}

NativeFunction methodNamed(const char* name) {
    if (qstrcmp(name, "addListener") == 0) return addListener;
    if (qstrcmp(name, "removeListener") == 0) return removeListener;
    return broadcastMessage;
}
}  // namespace

// Every broadcaster shares AsBroadcaster's own function objects, so
// `o.addListener == AsBroadcaster.addListener` holds as in the reference.
void ListenerList::attach(Vm& vm, Object* o) {
    Object* shared = vm.get(vm.global(), "AsBroadcaster").asObject();
    for (const char* name : {"addListener", "removeListener", "broadcastMessage"}) {
        Value f = shared ? vm.get(shared, name) : Value();
        if (f.asObject() && f.asObject()->isFunction())
            vm.define(o, name, f);
        else
            vm.defineMethod(o, name, methodNamed(name));
    }
    vm.define(o, "_listeners", vm.newArray());
}

void ListenerList::install(Vm& vm) {
    Object* broadcaster = makeClass(vm, "AsBroadcaster", vm.newObject(), nothing, {});
    for (const char* name : {"addListener", "removeListener", "broadcastMessage"})
        vm.defineMethod(broadcaster, name, methodNamed(name));
    vm.defineMethod(broadcaster, "initialize", [](Vm& vm, const Value&, std::vector<Value>& args) {
        if (Object* o = arg(args, 0).asObject()) attach(vm, o);
        return Value();
    });
}

void ListenerList::broadcast(Vm& vm, Object* o, const QString& event,
                             const std::vector<Value>& args) {
    Object* list = listenersOf(vm, o);
    if (!list) return;
    // A listener may remove itself (or others) while being told.
    std::vector<Value> snapshot = Vm::ownElements(list);
    for (const Value& listener : snapshot) vm.callMethod(listener, event, args);
}

void ListenerList::broadcastLater(Vm& vm, Object* o, const QString& event,
                                  std::vector<Value> args) {
    args.insert(args.begin(), event);
    Vm::Timer t{};
    t.function = vm.newFunction(broadcastMessage);
    t.self = o;
    t.args = std::move(args);
    t.due = vm.clock();
    vm.addTimer(std::move(t));
}

}  // namespace swf::avm1
