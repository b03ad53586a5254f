#include "platform/swf/avm1/InputBuiltins.h"

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
constexpr std::pair<const char*, int> kKeyCodes[] = {
    {"ALT", 18},    {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46},
    {"DOWN", 40},   {"END", 35},      {"ENTER", 13},    {"ESCAPE", 27},  {"HOME", 36},
    {"INSERT", 45}, {"LEFT", 37},     {"PGDN", 34},     {"PGUP", 33},    {"RIGHT", 39},
    {"SHIFT", 16},  {"SPACE", 32},    {"TAB", 9},       {"UP", 38}};

// Listeners live in a hidden array on the broadcaster, as AsBroadcaster
// keeps them, so that script sees `_listeners`.
Object* listeners(Vm& vm, Object* broadcaster) {
    Value list = vm.get(broadcaster, "_listeners");
    if (Object* o = list.asObject(); o && o->kind == ObjectKind::Array) return o;
    Object* made = vm.newArray();
    vm.define(broadcaster, "_listeners", made);
    return made;
}

void addListenerMethods(Vm& vm, Object* broadcaster) {
    vm.defineMethod(broadcaster, "addListener",
                    [broadcaster](Vm& vm, const Value&, std::vector<Value>& args) {
                        Object* list = listeners(vm, broadcaster);
                        vm.callMethod(list, "push", {arg(args, 0)});
                        return Value(true);
                    });
    vm.defineMethod(broadcaster, "removeListener",
                    [broadcaster](Vm& vm, const Value&, std::vector<Value>& args) {
                        Object* list = listeners(vm, broadcaster);
                        int n = vm.toInt32(vm.get(list, "length"));
                        for (int i = 0; i < n; ++i) {
                            if (!Vm::strictEquals(vm.get(list, QString::number(i)), arg(args, 0)))
                                continue;
                            vm.callMethod(list, "splice", {double(i), 1.0});
                            return Value(true);
                        }
                        return Value(false);
                    });
}

Object* makeKey(Vm& vm, std::shared_ptr<InputState> state) {
    Object* key = vm.newObject();
    for (const auto& [name, code] : kKeyCodes)
        vm.define(key, name, double(code), kDontEnum | kDontDelete | kReadOnly);
    vm.defineMethod(key, "isDown", [state](Vm& vm, const Value&, std::vector<Value>& args) {
        return Value(state->keysDown.count(vm.toInt32(arg(args, 0))) > 0);
    });
    vm.defineMethod(key, "isToggled", [state](Vm& vm, const Value&, std::vector<Value>& args) {
        return Value(state->toggled.count(vm.toInt32(arg(args, 0))) > 0);
    });
    vm.defineMethod(key, "getCode", [state](Vm&, const Value&, std::vector<Value>&) {
        return Value(double(state->lastCode));
    });
    vm.defineMethod(key, "getAscii", [state](Vm&, const Value&, std::vector<Value>&) {
        return Value(double(state->lastAscii));
    });
    addListenerMethods(vm, key);
    return key;
}

Object* makeMouse(Vm& vm, std::shared_ptr<InputState> state) {
    Object* mouse = vm.newObject();
    // Both answer whether the pointer was shown before.
    auto visibility = [state](bool hide) {
        return [state, hide](Vm&, const Value&, std::vector<Value>&) {
            bool wasShown = !state->mouseHidden;
            state->mouseHidden = hide;
            return Value(double(wasShown ? 1 : 0));
        };
    };
    vm.defineMethod(mouse, "hide", visibility(true));
    vm.defineMethod(mouse, "show", visibility(false));
    addListenerMethods(vm, mouse);
    return mouse;
}
}  // namespace

std::shared_ptr<InputState> installKeyAndMouse(Vm& vm, std::shared_ptr<InputState> state) {
    if (!state) state = std::make_shared<InputState>();
    Object* key = makeKey(vm, state);
    Object* mouse = makeMouse(vm, state);
    if (!state->key) {
        state->key = key;
        state->mouse = mouse;
    }
    vm.define(vm.global(), "Key", key);
    vm.define(vm.global(), "Mouse", mouse);
    // A clip with handlers takes the pointer and shows the hand unless
    // script turns either off.
    if (vm.clipProto) {
        vm.define(vm.clipProto, "useHandCursor", true);
        vm.define(vm.clipProto, "enabled", true);
    }
    return state;
}

// A listener added while the broadcast runs waits for the next one.
void broadcast(Vm& vm, Object* broadcaster, const char* method) {
    Object* list = listeners(vm, broadcaster);
    int n = vm.toInt32(vm.get(list, "length"));
    std::vector<Value> targets;
    for (int i = 0; i < n; ++i) targets.push_back(vm.get(list, QString::number(i)));
    for (const Value& t : targets) {
        // Clips that have left the stage hear nothing, though still listed.
        Object* o = t.asObject();
        if (o && o->kind == ObjectKind::Clip && vm.host() && !vm.host()->alive(o)) continue;
        Value handler = vm.get(t, method);
        if (!handler.asObject() || !handler.asObject()->isFunction()) continue;
        try {
            vm.call(handler, t, {});
        } catch (const ScriptThrow&) {
        }
    }
}

}  // namespace swf::avm1
