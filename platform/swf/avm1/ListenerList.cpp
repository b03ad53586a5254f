#include "platform/swf/avm1/ListenerList.h"

#include <algorithm>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
struct KeptListeners : HostData {
    Object* list = nullptr;
    void references(std::vector<Object*>& out) const override { out.push_back(list); }
};

Object* listenersOf(Vm& vm, const Value& self) {
    if (Object* o = self.asObject(); o && o->hostData)
        if (auto* kept = dynamic_cast<KeptListeners*>(o->hostData.get())) return kept->list;
    Object* list = vm.get(self, "_listeners").asObject();
    return list && list->kind == ObjectKind::Array ? list : nullptr;
}

// Takes out the first listener equal to `listener` as == has it (null
// and undefined match each other), whether it was there.
bool removeFirst(Vm& vm, Object* list, const Value& listener) {
    std::vector<Value> e = Vm::ownElements(list);
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (!vm.looseEquals(*it, listener)) continue;
        e.erase(it);
        Vm::replaceElements(list, e);
        return true;
    }
    return false;
}

// Adding a listener again moves it to the end, as the reference's
// remove-then-push does.
Value addListener(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* list = listenersOf(vm, self);
    if (!list) return false;
    removeFirst(vm, list, arg(args, 0));
    Vm::appendElement(list, arg(args, 0));
    return true;
}

Value removeListener(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* list = listenersOf(vm, self);
    return list && removeFirst(vm, list, arg(args, 0));
}

// True once there were listeners to tell; no event name tells nobody.
Value broadcastMessage(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (args.empty() || !self.asObject()) return Value();
    Object* list = listenersOf(vm, self);
    if (!list || Vm::ownElements(list).empty()) return Value();
    std::vector<Value> rest(args.begin() + 1, args.end());
    return ListenerList::broadcast(vm, self.asObject(), vm.toString(args[0]), rest) ? Value(true)
                                                                                    : Value();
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
    share(vm, o);
    vm.define(o, "_listeners", vm.newArray());
}

void ListenerList::share(Vm& vm, Object* o) {
    Object* shared = vm.get(vm.global(), "AsBroadcaster").asObject();
    for (const char* name : {"addListener", "removeListener", "broadcastMessage"}) {
        Value f = shared ? vm.get(shared, name) : Value();
        if (f.asObject() && f.asObject()->isFunction())
            vm.define(o, name, f);
        else
            vm.defineMethod(o, name, methodNamed(name));
    }
}

void ListenerList::keep(Vm& vm, Object* o, std::vector<Value> listeners) {
    auto kept = std::make_unique<KeptListeners>();
    kept->list = vm.newArray(std::move(listeners));
    o->hostData = std::move(kept);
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

bool ListenerList::broadcast(Vm& vm, Object* o, const QString& event,
                             const std::vector<Value>& args) {
    Object* list = listenersOf(vm, o);
    if (!list) return false;
    // A listener may remove itself (or others) while being told.
    std::vector<Value> snapshot = Vm::ownElements(list);
    bool told = false;
    // An empty name calls each listener itself, as a call of a method
    // without a name does.
    for (const Value& listener : snapshot) {
        Object* l = listener.asObject();
        ClipHost* host = vm.host();
        if (l && l->kind == ObjectKind::Clip && host && !host->alive(l) && !host->successor(l))
            continue;
        told = true;
        if (event.isEmpty())
            vm.call(listener, Value(), args);
        else
            vm.callMethod(listener, event, args);
    }
    return told;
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
