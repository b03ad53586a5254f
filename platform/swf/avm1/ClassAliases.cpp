#include "platform/swf/avm1/ClassAliases.h"

#include <vector>

#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Kept on the world's Object constructor, which the collector reaches, so
// the classes stay as long as their names do.
struct AliasTable : HostData {
    struct Entry {
        QString key;
        QString name;
        Object* ctor = nullptr;
    };
    std::vector<Entry> entries;  // oldest registration first

    void references(std::vector<Object*>& out) const override {
        for (const Entry& e : entries) out.push_back(e.ctor);
    }
};

// A movie can register only so many names; past that the oldest go.
constexpr size_t kMaxAliases = 4096;

AliasTable* table(Vm& vm, bool make) {
    Object* holder = vm.objectCtor;
    if (!holder) return nullptr;
    if (auto* t = dynamic_cast<AliasTable*>(holder->hostData.get())) return t;
    if (!make || holder->hostData) return nullptr;
    holder->hostData = std::make_unique<AliasTable>();
    return static_cast<AliasTable*>(holder->hostData.get());
}
}  // namespace

void ClassAliases::record(Vm& vm, const QString& name, Object* ctor) {
    AliasTable* t = table(vm, true);
    if (!t) return;
    QString key = vm.key(name);
    std::erase_if(t->entries, [&](const AliasTable::Entry& e) { return e.key == key; });
    if (!ctor || !ctor->isFunction()) return;
    if (t->entries.size() >= kMaxAliases) t->entries.erase(t->entries.begin());
    t->entries.push_back({key, name, ctor});
}

QString ClassAliases::nameOf(Vm& vm, const Object* ctor) {
    AliasTable* t = ctor ? table(vm, false) : nullptr;
    if (!t) return {};
    for (auto e = t->entries.rbegin(); e != t->entries.rend(); ++e)
        if (e->ctor == ctor) return e->name;
    return {};
}

}  // namespace swf::avm1
