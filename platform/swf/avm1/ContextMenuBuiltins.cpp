#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// In the order the reference makes them, so for..in lists them as it does.
constexpr const char* kBuiltInItems[] = {"print", "forward_back", "rewind", "loop",
                                         "play",  "quality",      "zoom",   "save"};

void initMenu(Vm& vm, Object* menu, const Value& onSelect) {
    vm.set(menu, "onSelect", onSelect);
    Object* items = vm.newObject();
    for (const char* name : kBuiltInItems) vm.set(items, name, true);
    vm.set(menu, "builtInItems", items);
    vm.set(menu, "customItems", vm.newArray());
}

Value newMenu(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (Object* o = self.asObject()) initMenu(vm, o, arg(args, 0));
    return Value();
}

// A new menu with the same callback, built-in switches and copies of the
// custom items.
Value copyMenu(Vm& vm, const Value& self, std::vector<Value>&) {
    if (!self.asObject()) return Value();
    Value copy = vm.construct(vm.get(vm.global(), "ContextMenu"), {vm.get(self, "onSelect")});
    Object* from = vm.get(self, "builtInItems").asObject();
    Object* to = vm.get(copy, "builtInItems").asObject();
    if (from && to)
        for (const char* name : kBuiltInItems) vm.set(to, name, vm.get(from, name));
    Object* custom = vm.get(self, "customItems").asObject();
    Object* copied = vm.get(copy, "customItems").asObject();
    if (custom && copied && custom->kind == ObjectKind::Array)
        for (const Value& item : vm.arrayValues(custom))
            vm.arrayPush(copied, vm.callMethod(item, "copy", {}));
    return copy;
}

Value hideBuiltIns(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* items = vm.get(self, "builtInItems").asObject();
    if (items)
        for (const char* name : kBuiltInItems) vm.set(items, name, false);
    return Value();
}

constexpr const char* kItemFields[] = {"caption", "onSelect", "separatorBefore", "enabled",
                                       "visible"};

Value newItem(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    vm.set(o, "caption", arg(args, 0));
    vm.set(o, "onSelect", arg(args, 1));
    vm.set(o, "separatorBefore", args.size() > 2 ? vm.toBool(args[2]) : false);
    vm.set(o, "enabled", args.size() > 3 ? vm.toBool(args[3]) : true);
    vm.set(o, "visible", args.size() > 4 ? vm.toBool(args[4]) : true);
    return Value();
}

Value copyItem(Vm& vm, const Value& self, std::vector<Value>&) {
    if (!self.asObject()) return Value();
    std::vector<Value> fields;
    for (const char* name : kItemFields) fields.push_back(vm.get(self, name));
    return vm.construct(vm.get(vm.global(), "ContextMenuItem"), fields);
}
}  // namespace

// The menu is never shown (the player widget has its own), but movies
// build and copy menus, and that works as in the reference.
void installContextMenu(Vm& vm) {
    Object* menu = vm.newObject(vm.objectProto);
    makeClass(vm, "ContextMenu", menu, newMenu, newMenu);
    vm.defineMethod(menu, "copy", copyMenu);
    vm.defineMethod(menu, "hideBuiltInItems", hideBuiltIns);
    Object* item = vm.newObject(vm.objectProto);
    makeClass(vm, "ContextMenuItem", item, newItem, newItem);
    vm.defineMethod(item, "copy", copyItem);
}

}  // namespace swf::avm1
