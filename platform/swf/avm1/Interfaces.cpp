#include "platform/swf/avm1/Interfaces.h"

#include <unordered_set>

#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Interfaces implementing interfaces are followed this deep at most, and
// each once: a cycle of them ends.
constexpr int kMaxNesting = 256;
}  // namespace

Value Interfaces::ownPrototype(Vm& vm, Object* o) {
    const Property* own = o ? o->find(vm.key("prototype")) : nullptr;
    return own ? own->value : Value();
}

// An entry that is no object is kept as none: the list is given all the same.
void Interfaces::implement(Vm& vm, const Value& ctor, const std::vector<Value>& interfaces) {
    Object* prototype = ownPrototype(vm, ctor.asObject()).asObject();
    if (!prototype || interfaces.empty() || !prototype->interfaces.empty()) return;
    for (const Value& i : interfaces) {
        Object* iface = i.asObject() ? ownPrototype(vm, i.asObject()).asObject() : nullptr;
        prototype->interfaces.push_back(iface);
    }
}

bool Interfaces::implemented(const Object* holder, const Object* prototype) {
    std::vector<std::pair<const Object*, int>> work{{holder, 0}};
    std::unordered_set<const Object*> seen;
    while (!work.empty()) {
        auto [o, depth] = work.back();
        work.pop_back();
        if (!o || depth > kMaxNesting || !seen.insert(o).second) continue;
        for (const Object* iface : o->interfaces) {
            if (!iface) continue;
            if (iface == prototype) return true;
            work.push_back({iface, depth + 1});
        }
    }
    return false;
}

}  // namespace swf::avm1
