#include "platform/swf/avm1/Vm.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/Interfaces.h"
#include "platform/swf/avm1/Interpreter.h"
#include "platform/swf/avm1/NumberFormat.h"

namespace swf::avm1 {

namespace {
constexpr int kMaxProtoChain = 256;
// A property's getter and setter together, and its watcher, nest at most
// this deep; past that the property reads and writes the value stored
// beneath.
constexpr int kMaxAccessorDepth = 65;

// ASSetPropFlags' version bits hide a property from movies older than the
// version each names; one of them hides it from version 6 alone. Hidden
// properties still count for hasOwnProperty and for..in.
bool visible(const Property& p, int version) {
    static constexpr std::pair<int, int> kBits[] = {
        {0x80, 6}, {0x400, 7}, {0x1000, 8}, {0x2000, 9}, {0x4000, 10}};
    for (auto [bit, v] : kBits)
        if ((p.flags & bit) && version < v) return false;
    return !((p.flags & 0x100) && version == 6);
}

}  // namespace

bool Vm::isArrayIndex(const QString& name, size_t& index) {
    if (name.isEmpty() || name.size() > 10) return false;
    uint64_t n = 0;
    for (QChar c : name) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + uint64_t(c.unicode() - '0');
    }
    if (name.size() > 1 && name[0] == '0') return false;
    if (n >= 4294967295ULL) return false;
    index = size_t(n);
    return true;
}

namespace {
// How the reference reads an element's name to move an array's length, as
// C reads a number: white space, a sign and decimal digits to the end,
// leading zeros and all, taken modulo 2^32 as a signed index, so
// "4294967296" counts as 0, "-1" as itself and " 02" as 2. The element
// keeps the name it was given: it is not the element "2".
bool wrappedIndex(const QString& name, int32_t& index) {
    qsizetype i = 0;
    while (i < name.size() && (name[i] == ' ' || (name[i] >= '\t' && name[i] <= '\r'))) ++i;
    const bool negative = i < name.size() && name[i] == '-';
    if (i < name.size() && (name[i] == '-' || name[i] == '+')) ++i;
    if (i == name.size()) return false;
    uint32_t n = 0;
    for (; i < name.size(); ++i) {
        QChar c = name[i];
        if (c < '0' || c > '9') return false;
        n = n * 10u + uint32_t(c.unicode() - '0');
    }
    index = int32_t(negative ? 0u - n : n);
    return true;
}
}  // namespace

Vm::Vm(int swfVersion, ClipHost* host)
    : world_(worldOf(swfVersion)), version_(swfVersion), host_(host) {
    resetBudget();
    installBuiltins(*this);
    worlds_[world_].made = true;
}

// ---- worlds ----

std::array<Object**, Vm::kWorldRoots> Vm::rootSlots() {
    return {&global_,      &objectProto, &functionProto, &arrayProto, &stringProto, &numberProto,
            &booleanProto, &dateProto,   &clipProto,     &errorProto, &objectCtor,  &arrayCtor};
}

Vm::World Vm::current() {
    World w;
    w.made = true;
    auto place = rootSlots();
    for (size_t i = 0; i < kWorldRoots; ++i) w.roots[i] = *place[i];
    return w;
}

void Vm::setVersion(int version) {
    version_ = version;
    enterWorld(worldOf(version));
}

// The active world lives in the public members; the other waits here.
void Vm::enterWorld(int world) {
    if (world == world_) return;
    worlds_[world_] = current();
    world_ = world;
    const World w = worlds_[world];
    auto place = rootSlots();
    for (size_t i = 0; i < kWorldRoots; ++i) *place[i] = w.roots[i];
    if (w.made) return;
    installBuiltins(*this);
    if (worldMade_) worldMade_();
    worlds_[world] = current();
}

Object* Vm::clipProtoFor(int version) {
    if (worldOf(version) == world_) return clipProto;
    int running = version_;
    setVersion(version);
    Object* proto = clipProto;
    setVersion(running);
    return proto;
}

std::vector<Object*> Vm::inEveryWorld(Object* o) const {
    std::array<Object*, 2> globals{};
    for (int i = 0; i < 2; ++i)
        globals[i] = i == world_ ? global_ : worlds_[i].made ? worlds_[i].roots[0] : nullptr;
    if (!globals[0] || !globals[1]) return {o};
    for (Object* g : globals) {
        for (const Property& p : g->properties()) {
            if (p.value.asObject() != o) continue;
            std::vector<Object*> all;
            for (Object* each : globals)
                if (const Property* q = each->find(key(p.name)))
                    if (Object* twin = q->value.asObject()) all.push_back(twin);
            return all;
        }
    }
    return {o};
}

Vm::~Vm() = default;

uint32_t Vm::random() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return seed_;
}

Vm::DepthGuard::DepthGuard(Vm& v) : vm(v) {
    // The block itself is the first level: a limit of 5 lets calls nest 4 deep.
    if (++vm.depth_ >= vm.limits_.maxCallDepth) {
        --vm.depth_;
        throw ScriptAbort{ScriptAbort::Reason::Recursion};
    }
}

Object* Vm::newObject(Object* proto) {
    if (heap_.size() >= limits_.maxObjects) throw ScriptAbort{ScriptAbort::Reason::Memory};
    heap_.push_back(std::make_unique<Object>());
    heap_.back()->proto = proto;
    return heap_.back().get();
}

Object* Vm::newArray(std::vector<Value> elements) {
    Object* a = newObject(arrayProto);
    a->kind = ObjectKind::Array;
    checkArrayLength(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        QString name = indexName(i);
        a->add(name, name).value = std::move(elements[i]);
    }
    a->length = int32_t(elements.size());
    return a;
}

// The names of the first elements are made once: every call's arguments
// and most arrays use only those.
QString Vm::indexName(size_t i) {
    static const std::vector<QString> kNames = [] {
        std::vector<QString> names(256);
        for (size_t n = 0; n < names.size(); ++n) names[n] = QString::number(n);
        return names;
    }();
    return i < kNames.size() ? kNames[i] : QString::number(i);
}

std::vector<Value> Vm::ownElements(const Object* a) {
    std::vector<Value> out(std::min(size_t(std::max(a->length, 0)), VmLimits{}.maxArrayLength));
    for (size_t i = 0; i < out.size(); ++i)
        if (const Property* p = a->find(indexName(i))) out[i] = p->value;
    return out;
}

void Vm::replaceElements(Object* a, const std::vector<Value>& values) {
    a->removeIf([](const QString& key, const Property&) {
        size_t index = 0;
        return isArrayIndex(key, index);
    });
    a->length = 0;
    for (const Value& v : values) appendElement(a, v);
}

void Vm::appendElement(Object* a, const Value& v) {
    if (a->length < 0 || size_t(a->length) >= VmLimits{}.maxArrayLength) return;
    QString name = indexName(size_t(a->length));
    Property* p = a->find(name);
    if (!p) p = &a->add(name, name);
    p->value = v;
    ++a->length;
}

size_t Vm::arrayLength(Object* o) {
    if (!o) return 0;
    if (o->isArrayLike()) {
        if (o->length <= 0) return 0;
        checkArrayLength(size_t(o->length));
        return size_t(o->length);
    }
    double n = toNumber(get(o, "length"));
    if (!(n > 0)) return 0;
    n = std::min(n, double(limits_.maxArrayLength) + 1);
    checkArrayLength(size_t(n));
    return size_t(n);
}

std::vector<Value> Vm::arrayValues(Object* o) {
    size_t n = arrayLength(o);
    // A pass over many elements costs actions, so a frame's scripts cannot
    // run one after another without end.
    spend(int(n / 16));
    std::vector<Value> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(arrayElement(o, i));
    return out;
}

// The array methods read the elements an object holds itself: neither its
// prototype's nor getters count.
Value Vm::arrayElement(Object* o, size_t i) {
    QString name = indexName(i);
    if (o->isDisplayObject()) return get(o, name);
    const Property* p = o->find(key(name));
    return p && visible(*p, version_) ? p->value : Value();
}

void Vm::arrayPush(Object* o, const Value& v) {
    size_t n = arrayLength(o);
    checkArrayLength(n + 1);
    set(o, indexName(n), v);
    setArrayLength(o, double(n + 1));
}

void Vm::setArrayLength(Object* o, double n) {
    if (!o->isArrayLike()) {
        set(o, "length", n);
        return;
    }
    if (!std::isfinite(n) || n < 0) return;
    checkArrayLength(size_t(n));
    size_t length = size_t(n);
    if (o->length < 0 || length < size_t(o->length)) {
        o->removeIf([length](const QString& key, const Property& p) {
            size_t index = 0;
            return !(p.flags & kDontDelete) && isArrayIndex(key, index) && index >= length;
        });
    }
    o->length = int32_t(length);
}

Object* Vm::newFunction(NativeFunction f, NativeFunction construct) {
    Object* o = newObject(functionProto);
    o->kind = ObjectKind::Function;
    o->native = std::move(f);
    o->construct = std::move(construct);
    return o;
}

Object* Vm::newScriptFunction(std::unique_ptr<ScriptFunction> f) {
    Object* o = newObject(functionProto);
    o->kind = ObjectKind::Function;
    o->script = std::move(f);
    Object* prototype = newObject();
    define(prototype, "constructor", o);
    define(o, "prototype", prototype, kDontEnum | kDontDelete);
    return o;
}

Object* Vm::newClip(void* handle, Object* proto) {
    Object* o = newObject(proto ? proto : clipProto);
    o->kind = ObjectKind::Clip;
    o->clip = handle;
    return o;
}

// Making a long string copies it: that work counts against the frame's
// budget, so a loop growing a string by a character at a time ends in a
// frame's time, not in minutes.
QString Vm::checkedString(QString s) {
    if (s.size() > limits_.maxStringLength) throw ScriptAbort{ScriptAbort::Reason::Memory};
    constexpr qsizetype kUnitsPerAction = 1024;
    spend(int(s.size() / kUnitsPerAction));
    return s;
}

void Vm::checkArrayLength(size_t n) {
    if (n > limits_.maxArrayLength) throw ScriptAbort{ScriptAbort::Reason::Memory};
}

// ---- properties ----

Property* Vm::lookup(Object* o, const QString& name, Object** holder) {
    QString k = key(name);
    for (int i = 0; o && i < kMaxProtoChain; ++i, o = o->proto) {
        Property* p = o->find(k);
        if (p && visible(*p, version_)) {
            if (holder) *holder = o;
            return p;
        }
    }
    return nullptr;
}

// The setter runs, then the value is kept beneath it, where a getter nested
// too deep reads it; a setter nested too deep only keeps it.
void Vm::storeThroughSetter(Object* holder, const QString& key, Object* setter, const Value& target,
                            const Value& v) {
    {
        AccessorGuard guard(*this, holder, key);
        if (guard.entered) call(setter, target, {v});
    }
    if (Property* p = holder->find(key)) p->value = v;
}

Vm::AccessorGuard::AccessorGuard(Vm& v, Object* holder, const QString& key)
    : vm(v), holder(holder), key(key) {
    Property* p = holder->find(key);
    int* depth = p ? &p->accessorDepth : nullptr;
    // The property's watchers running count too.
    entered = depth && *depth + vm.watchDepth(holder, key) < kMaxAccessorDepth;
    if (entered) ++*depth;
}

// Before version 7, while a property's watcher runs, the property reads and
// writes the value beneath its getter and setter.
bool Vm::watchBypassesAccessors(Object* o, const QString& key) const {
    return version_ < 7 && !watching_.empty() && watchDepth(o, key) > 0;
}

int Vm::watchDepth(Object* o, const QString& key) const {
    return int(std::count_if(watching_.begin(), watching_.end(),
                             [&](const auto& a) { return a.first == o && a.second == key; }));
}

// The property may have been deleted and made again meanwhile: a new one
// starts from nothing.
Vm::AccessorGuard::~AccessorGuard() {
    if (!entered) return;
    Property* p = holder->find(key);
    int* depth = p ? &p->accessorDepth : nullptr;
    if (depth && *depth > 0) --*depth;
}

Object* Vm::successor(Object* o) {
    if (!o || o->kind != ObjectKind::Clip || !host_ || host_->alive(o)) return nullptr;
    return host_->successor(o);
}

Value Vm::getOwnSpecial(Object* o, const QString& name, bool& found) {
    found = false;
    if (o->find(key(name))) return Value();  // addProperty over an element or length
    found = true;
    if (o->isArrayLike() && key(name) == "length") return double(o->length);
    if (o->kind == ObjectKind::String && key(name) == "length" && o->primitive.isString())
        return double(o->primitive.asString().size());
    if (o->isDisplayObject() && host_) {
        Value out;
        if (!o->find(key(name)) && host_->getProperty(o, name, out)) return out;
    }
    found = false;
    return Value();
}

Value Vm::get(const Value& target, const QString& name) {
    Object* o = target.asObject();
    if (!o) {
        if (target.isString()) {
            if (key(name) == "length") return double(target.asString().size());
            o = stringProto;
        } else if (target.isNumber()) {
            o = numberProto;
        } else if (target.isBool()) {
            o = booleanProto;
        } else {
            return Value();
        }
    } else {
        if (Object* next = successor(o)) return get(next, name);
        if (key(name) == "__proto__") {
            if (o->kind == ObjectKind::Super) {
                Object* base = o->superBase ? o->superBase->proto : nullptr;
                return base ? Value(base->proto) : Value();
            }
            if (!o->protoSet) return Value();
            return o->proto ? Value(o->proto) : o->protoValue;
        }
        bool found = false;
        Value special = getOwnSpecial(o, name, found);
        if (found) return special;
        if (o->kind == ObjectKind::Super) {
            bool clip = o->superBase && o->superBase->kind == ObjectKind::Clip;
            Object* base = o->superBase && !clip ? o->superBase->proto : nullptr;
            Property* p = base ? lookup(base, name) : nullptr;
            if (!p) return Value();
            if (p->getter) return call(p->getter, o->superThis, {});
            return p->value;
        }
    }
    Object* holder = nullptr;
    Property* p = lookup(o, name, &holder);
    if (!p) return Value();
    if (p->getter && !watchBypassesAccessors(o, key(name))) {
        Value stored = p->value;
        AccessorGuard guard(*this, holder, key(name));
        if (!guard.entered) return stored;
        return call(p->getter, target, {});
    }
    return p->value;
}

// A name an object does not have is asked of its __resolve function, given
// the name, when it has one.
Value Vm::getMember(const Value& target, const QString& name) {
    Value found = get(target, name);
    Object* o = target.asObject();
    if (!found.isUndefined() || !o || o->kind == ObjectKind::Super || successor(o) ||
        key(name) == "__proto__" || key(name) == key("__resolve") || has(o, name))
        return found;
    Property* r = lookup(o, "__resolve");
    if (!r) return found;
    Value f = r->getter ? call(r->getter, target, {}) : r->value;
    Object* fo = f.asObject();
    if (!fo || !fo->isFunction()) return found;
    return call(f, target, {name});
}

bool Vm::setOwnSpecial(Object* o, const QString& name, const Value& value) {
    if (o->isArrayLike()) {
        // An element is an ordinary property that moves the length on.
        int32_t index = 0;
        if (wrappedIndex(name, index) && index >= o->length) {
            auto length = int32_t(uint32_t(index) + 1);
            // Past 2^31 - 1 the length wraps below itself, and the shorter
            // array loses its elements, as a written length would, before
            // the new one goes in.
            if (length < o->length) {
                o->removeIf([](const QString& key, const Property& p) {
                    size_t at = 0;
                    return !(p.flags & kDontDelete) && isArrayIndex(key, at) && at <= INT32_MAX;
                });
            }
            o->length = length;
        }
    }
    if (o->find(key(name))) return false;
    if (o->isArrayLike() && key(name) == "length") {
        setArrayLength(o, toNumber(value));
        return true;
    }
    if (o->isDisplayObject() && host_ && !o->find(key(name)))
        return host_->setProperty(o, name, value);
    return false;
}

void Vm::set(const Value& target, const QString& name, const Value& value) {
    Object* o = target.asObject();
    if (!o) return;
    if (Object* next = successor(o)) return set(next, name, value);
    QString k = key(name);
    Value v = value;
    if (!o->watchers.isEmpty()) {
        auto w = o->watchers.constFind(k);
        // A watcher nests at most as deep as a setter, and before version 7
        // not at all; past that the value goes in unwatched.
        int deepest = version_ < 7 ? 1 : kMaxAccessorDepth;
        if (w != o->watchers.constEnd() && watchDepth(o, k) < deepest) {
            Property* old = o->find(k);
            Object* watcher = *w;
            watching_.emplace_back(o, k);
            struct Pop {
                std::vector<std::pair<Object*, QString>>& list;
                ~Pop() { list.pop_back(); }
            } pop{watching_};
            v = call(watcher, o, {name, old ? old->value : Value(), value});
        }
    }
    if (k == "__proto__") {
        if (o->protoOwn && o->protoSet && (o->protoFlags & kReadOnly)) return;
        if (!o->protoSet) {  // deleted: written anew as a plain property
            o->protoOwn = true;
            o->protoFlags = 0;
            o->protoPos = o->properties().size();
        }
        o->proto = v.asObject();
        o->protoValue = o->proto ? Value() : v;
        o->protoSet = true;
        return;
    }
    if (setOwnSpecial(o, name, v)) return;
    Property* own = o->find(k);
    if (own && visible(*own, version_)) {
        if (watchBypassesAccessors(o, k)) {
            own->value = v;
            return;
        }
        if (own->setter) {
            storeThroughSetter(o, k, own->setter, target, v);
            return;
        }
        if (own->getter) return;  // a property without a setter keeps its value
        if (!(own->flags & kReadOnly)) own->value = v;
        return;
    }
    Object* holder = nullptr;
    Property* inherited = lookup(o->proto, name, &holder);
    if (inherited && (inherited->setter || inherited->getter)) {
        if (inherited->setter) storeThroughSetter(holder, k, inherited->setter, target, v);
        return;
    }
    if (own) {  // hidden by its version bits: replaced
        own->value = v;
        own->flags = 0;
        return;
    }
    o->add(k, name).value = v;
}

void Vm::define(Object* o, const QString& name, const Value& value, int flags) {
    QString k = key(name);
    Property* p = o->find(k);
    if (!p) p = &o->add(k, name);
    p->value = value;
    p->getter = p->setter = nullptr;
    p->flags = flags;
}

void Vm::defineMethod(Object* o, const QString& name, NativeFunction f, int flags) {
    define(o, name, newFunction(std::move(f)), flags);
}

bool Vm::remove(Object* o, const QString& name) {
    QString k = key(name);
    if (k == "__proto__" && o->protoSet) {
        if (o->protoOwn && (o->protoFlags & kDontDelete)) return false;
        o->protoOwn = false;
        o->proto = nullptr;
        o->protoSet = false;
        return true;
    }
    Property* p = o->find(k);
    if (!p || (p->flags & kDontDelete)) return false;
    o->remove(k);
    return true;
}

bool Vm::hasOwn(Object* o, const QString& name) {
    if (key(name) == "__proto__") return o->protoOwn && o->protoSet;
    bool found = false;
    getOwnSpecial(o, name, found);
    if (found) return true;
    return o->find(key(name)) != nullptr;
}

bool Vm::has(Object* o, const QString& name) {
    for (int i = 0; o && i < kMaxProtoChain; ++i, o = o->proto) {
        bool found = false;
        getOwnSpecial(o, name, found);
        const Property* p = o->find(key(name));
        if (found || (p && visible(*p, version_))) return true;
    }
    return false;
}

// The player gathers the names from the object out along its prototypes,
// a nearer one hiding a farther one of the same name, and for..in takes
// them back from the last gathered: the farthest prototype's names come
// first, each object's newest first.
std::vector<QString> Vm::enumerableNames(Object* o) {
    std::vector<std::vector<QString>> levels;
    QHash<QString, bool> seen;
    for (int depth = 0; o && depth < kMaxProtoChain; ++depth, o = o->proto) {
        std::vector<QString>& level = levels.emplace_back();
        // An own __proto__ takes its place among the properties; shown or
        // not, it hides its prototypes' own.
        auto proto = [&] {
            if (!o->protoOwn || !o->protoSet || seen.contains("__proto__")) return;
            seen.insert("__proto__", true);
            if (!(o->protoFlags & kDontEnum)) level.push_back("__proto__");
        };
        const auto& props = o->properties();
        for (size_t i = props.size(); i-- > 0;) {
            if (i < o->protoPos) proto();
            const Property& p = props[i];
            QString k = key(p.name);
            if (seen.contains(k)) continue;
            seen.insert(k, true);
            if (!(p.flags & kDontEnum)) level.push_back(p.name);
        }
        proto();
    }
    std::vector<QString> out;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        out.insert(out.end(), level->begin(), level->end());
    return out;
}

// ---- calls ----

Value Vm::call(const Value& function, const Value& self, std::vector<Value> args, Object* home) {
    Object* f = function.asObject();
    if (!f) return Value();
    if (f->kind == ObjectKind::Super) {
        // super() reads __constructor__ as a property (getters too, never
        // __resolve); a movie clip as the base has none to give.
        Object* base = f->superBase;
        if (!base || base->kind == ObjectKind::Clip) return Value();
        Property* p = lookup(base, "__constructor__");
        if (!p) return Value();
        Value ctor = p->getter ? call(p->getter, f->superThis, {}) : p->value;
        // Array's constructor makes the object super() runs on an array:
        // its elements move its length on from then on.
        if (Object* self = f->superThis.asObject();
            ctor.asObject() == arrayCtor && self && self->kind == ObjectKind::Plain)
            return arrayCtor->construct(*this, self, args);
        return call(ctor, f->superThis, std::move(args), base->proto);
    }
    if (!f->isFunction()) return Value();
    DepthGuard guard(*this);
    if (f->script) return callScript(f, self, args, home);
    if (f->native) return f->native(*this, self, args);
    return Value();
}

Value Vm::callMethod(const Value& target, const QString& name, std::vector<Value> args) {
    if (Object* next = successor(target.asObject())) return callMethod(next, name, std::move(args));
    Object* holder = nullptr;
    Value fn;
    if (Object* o = target.asObject(); o && o->kind != ObjectKind::Super) {
        bool found = false;
        fn = getOwnSpecial(o, name, found);
        if (!found) {
            Property* p = lookup(o, name, &holder);
            if (p) fn = p->getter ? call(p->getter, target, {}) : p->value;
        }
    } else {
        fn = get(target, name);
    }
    if (Object* o = target.asObject(); o && o->kind == ObjectKind::Super) {
        Object* base = o->superBase ? o->superBase->proto : nullptr;
        lookup(base, name, &holder);
        return call(fn, o->superThis, std::move(args), holder);
    }
    // A method the object holds itself takes its super from the object's
    // prototype.
    Object* self = target.asObject();
    return call(fn, target, std::move(args), holder && holder == self ? self->proto : holder);
}

Value Vm::construct(const Value& function, std::vector<Value> args) {
    Object* f = function.asObject();
    if (!f || !f->isFunction()) return Value();
    Value prototype = get(f, "prototype");
    Object* self = newObject(prototype.asObject() ? prototype.asObject() : objectProto);
    self->protoOwn = !f->nativeInstances;
    if (!f->nativeInstances) define(self, "__constructor__", f);
    if (version_ < 7) define(self, "constructor", f);
    if (f->construct) {
        DepthGuard guard(*this);
        constructionRefused = false;
        Value made = f->construct(*this, self, args);
        if (std::exchange(constructionRefused, false)) return Value();
        return made.isObject() ? made : Value(self);
    }
    nextConstructs_ = f->script != nullptr;
    struct Reset {
        bool& next;
        ~Reset() { next = false; }
    } reset{nextConstructs_};
    call(f, self, std::move(args), prototype.asObject());
    return self;
}

// The class's own "prototype" only, as stored: not a getter's, not an
// inherited one, whatever its version bits. Primitives on the class side
// are made objects (and then match nothing); a removed clip is no instance
// and no class, and a clip as a prototype matches nothing.
bool Vm::instanceOf(const Value& v, const Value& constructor, bool coerceClass) {
    Object* o = v.asObject();
    if (!o) return false;
    Object* c = constructor.asObject();
    if (!c && coerceClass) c = coerceToObject(constructor);
    if (!c || (c->kind == ObjectKind::Clip && clipGone(c))) return false;
    Value stored = Interfaces::ownPrototype(*this, c);
    Object* prototype = stored.asObject();
    if (!prototype) prototype = coerceToObject(stored);
    if (!prototype || prototype->kind == ObjectKind::Clip) return false;
    if (o->kind == ObjectKind::Clip && clipGone(o)) return false;
    Object* p = o->proto;
    for (int i = 0; p && i < kMaxProtoChain; ++i, p = p->proto)
        if (p == prototype || Interfaces::implemented(p, prototype)) return true;
    return false;
}

bool Vm::clipGone(Object* clip) {
    return host_ && !host_->alive(clip);
}

// A primitive made an object by whatever the global String, Number or
// Boolean is now: a movie may have put a class of its own there.
Object* Vm::coerceToObject(const Value& v) {
    if (v.isObject()) return v.asObject();
    if (!v.isString() && !v.isNumber() && !v.isBool()) return nullptr;
    const char* name = v.isString() ? "String" : v.isNumber() ? "Number" : "Boolean";
    Value ctor = get(global_, name);
    Object* f = ctor.asObject();
    if (!f || !f->isFunction() || !f->script) return toObject(v);
    return construct(ctor, {v}).asObject();
}

Value Vm::callScript(Object* fn, const Value& self, std::vector<Value>& args, Object* home) {
    constructing_.push_back(std::exchange(nextConstructs_, false));
    struct Pop {
        std::vector<bool>& frames;
        ~Pop() { frames.pop_back(); }
    } pop{constructing_};
    return Interpreter::callFunction(*this, fn, self, args, home);
}

// ---- conversions ----

namespace {
bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexDigit(QChar c) {
    char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// The length of the decimal number `s` starts with at `from` (sign,
// digits, one point, an exponent), 0 when it has no digits.
qsizetype decimalPrefix(const QString& s, qsizetype from) {
    qsizetype j = from;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    int digits = 0;
    while (j < s.size() && s[j].isDigit()) ++j, ++digits;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && s[j].isDigit()) ++j, ++digits;
    }
    if (!digits) return 0;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        qsizetype k = j + 1;
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        int expDigits = 0;
        while (k < s.size() && s[k].isDigit()) ++k, ++expDigits;
        if (expDigits) j = k;
    }
    return j - from;
}
}  // namespace

double Vm::stringToNumber(const QString& text, int version) {
    // Version 4 reads the number the text starts with, and 0 for none.
    if (version < 5) {
        qsizetype i = 0;
        while (i < text.size() && isBlank(text[i])) ++i;
        qsizetype n = decimalPrefix(text, i);
        return n ? text.mid(i, n).toDouble() : 0;
    }
    // Octal only when the text starts with its digits; blanks before make it decimal.
    if (version >= 6 && text.size() > 1) {
        int start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        bool octal = text.size() > start + 1 && text[start] == '0';
        for (qsizetype j = start; j < text.size() && octal; ++j)
            octal = text[j] >= '0' && text[j] <= '7';
        if (octal) {
            double v = 0;
            for (qsizetype j = start; j < text.size(); ++j) v = v * 8 + (text[j].unicode() - '0');
            if (text[0] == '-') v = -v;
            return double(int32_t(uint32_t(int64_t(std::fmod(v, 4294967296.0)))));
        }
    }
    QString s = text;
    int i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    s = s.mid(i);
    if (s.isEmpty()) return version >= 5 ? NAN : 0;
    if (version >= 6 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // A sign may follow the prefix; the digits wrap to 32 bits.
        qsizetype j = 2;
        bool negative = s[j] == '-';
        if (s[j] == '-' || s[j] == '+') ++j;
        if (j == s.size()) return NAN;
        uint32_t v = 0;
        for (; j < s.size(); ++j) {
            int d = hexDigit(s[j]);
            if (d < 0) return NAN;
            v = v * 16 + uint32_t(d);
        }
        return double(int32_t(negative ? 0u - v : v));
    }
    // Decimal: digits, one point, an exponent; nothing after.
    if (decimalPrefix(s, 0) != s.size()) return NAN;
    return s.toDouble();
}

double Vm::toNumber(const Value& v) {
    if (v.isNumber()) return v.asNumber();
    if (v.isUndefined() || v.isNull()) return version_ >= 7 ? NAN : 0;
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (v.isString()) return stringToNumber(v.asString(), version_);
    Value p = toPrimitive(v);
    if (p.isObject()) return NAN;
    return toNumber(p);
}

QString Vm::toString(const Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return numberToString(v.asNumber());
    if (v.isUndefined()) return version_ >= 7 ? QStringLiteral("undefined") : QString();
    if (v.isNull()) return QStringLiteral("null");
    if (v.isBool()) return v.asBool() ? QStringLiteral("true") : QStringLiteral("false");
    Object* o = v.asObject();
    if (o->isDisplayObject() && host_) {
        if (Object* next = successor(o)) o = next;
        return host_->targetPath(o);
    }
    // A toString that gives back nothing or another object names the type.
    Value fn = get(v, "toString");
    if (fn.asObject() && fn.asObject()->isFunction()) {
        Value r = call(fn, v, {});
        if (!r.isObject() && !r.isUndefined()) return toString(r);
    }
    return o->isFunction() ? QStringLiteral("[type Function]") : QStringLiteral("[type Object]");
}

bool Vm::toBool(const Value& v) {
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return !std::isnan(v.asNumber()) && v.asNumber() != 0;
    if (v.isString()) {
        if (version_ >= 7) return !v.asString().isEmpty();
        double n = stringToNumber(v.asString(), version_);
        return !std::isnan(n) && n != 0;
    }
    if (v.isObject()) return true;
    return false;
}

Value Vm::toPrimitive(const Value& v, bool preferString) {
    Object* o = v.asObject();
    if (!o) return v;
    if (o->kind == ObjectKind::Clip && !preferString) return v;
    // Only the one method is asked: without it the value is undefined.
    Value fn = get(v, preferString ? "toString" : "valueOf");
    if (fn.asObject() && fn.asObject()->isFunction()) return call(fn, v, {});
    return Value();
}

Object* Vm::toObject(const Value& v) {
    if (Object* o = v.asObject()) return o;
    if (v.isVoid()) return nullptr;
    Object* o = nullptr;
    if (v.isString()) {
        o = newObject(stringProto);
        o->kind = ObjectKind::String;
    } else if (v.isNumber()) {
        o = newObject(numberProto);
        o->kind = ObjectKind::Number;
    } else {
        o = newObject(booleanProto);
        o->kind = ObjectKind::Boolean;
    }
    o->primitive = v;
    return o;
}

int32_t Vm::toInt32(const Value& v) {
    double n = toNumber(v);
    if (!std::isfinite(n)) return 0;
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return int32_t(uint32_t(m));
}

QString Vm::typeOf(const Value& v) {
    if (v.isUndefined()) return "undefined";
    if (v.isNull()) return "null";
    if (v.isBool()) return "boolean";
    if (v.isNumber()) return "number";
    if (v.isString()) return "string";
    Object* o = v.asObject();
    if (o->kind == ObjectKind::Clip) return "movieclip";
    if (o->isFunction()) return "function";
    return "object";
}

// ---- operators ----

bool Vm::strictEquals(const Value& a, const Value& b) {
    if (a.isUndefined()) return b.isUndefined();
    if (a.isNull()) return b.isNull();
    if (a.isBool()) return b.isBool() && a.asBool() == b.asBool();
    // The player counts NaN equal to itself.
    if (a.isNumber())
        return b.isNumber() && (a.asNumber() == b.asNumber() ||
                                (std::isnan(a.asNumber()) && std::isnan(b.asNumber())));
    if (a.isString()) return b.isString() && a.asString() == b.asString();
    return b.isObject() && a.asObject() == b.asObject();
}

// A clip reference stands for the path it was reached by: two clips of one
// name in one parent are the same clip to the reference's comparisons.
bool Vm::strictEqualsClips(const Value& a, const Value& b) {
    if (strictEquals(a, b)) return true;
    Object* x = a.asObject();
    Object* y = b.asObject();
    // A clip that left the stage is the one now at its path.
    if (Object* next = successor(x)) x = next;
    if (Object* next = successor(y)) y = next;
    return x && y && x->kind == ObjectKind::Clip && y->kind == ObjectKind::Clip && host_ &&
           host_->targetPath(x) == host_->targetPath(y);
}

bool Vm::looseEquals(const Value& a, const Value& b) {
    if (a.isObject() && b.isObject()) return strictEqualsClips(a, b);
    // An object meets anything else as its primitive: one with neither
    // valueOf nor toString is then undefined, and equals null.
    if (a.isObject() || b.isObject()) {
        Value pa = toPrimitive(a), pb = toPrimitive(b);
        return !pa.isObject() && !pb.isObject() && looseEquals(pa, pb);
    }
    if (a.isVoid() || b.isVoid()) return a.isVoid() && b.isVoid();
    if (a.isBool()) return looseEquals(a.asBool() ? 1.0 : 0.0, b);
    if (b.isBool()) return looseEquals(a, b.asBool() ? 1.0 : 0.0);
    if (a.isString() && b.isString()) return a.asString() == b.asString();
    // Two numbers count NaN equal to itself; a NaN read from a string does not.
    if (a.isNumber() && b.isNumber()) return strictEquals(a, b);
    return toNumber(a) == toNumber(b);
}

Value Vm::lessThan(const Value& a, const Value& b) {
    Value pa = toPrimitive(a), pb = toPrimitive(b);
    if (pa.isString() && pb.isString()) return pa.asString() < pb.asString();
    double x = toNumber(pa), y = toNumber(pb);
    if (std::isnan(x) || std::isnan(y)) return Value();
    return x < y;
}

// The right operand is asked for its value first. An operand whose valueOf
// gives an object is converted again from the operand itself: as a string
// when the other side is one, else as a number.
Value Vm::add(const Value& a, const Value& b) {
    // From version 6 a date added to something reads as its text, not its
    // time; version 5 asks it for its value like any object.
    auto isDate = [this](const Value& v) {
        return version() >= 6 && v.asObject() && v.asObject()->kind == ObjectKind::Date;
    };
    Value pb = toPrimitive(b, isDate(b));
    Value pa = toPrimitive(a, isDate(a));
    const Value& ua = pa.isObject() ? a : pa;
    const Value& ub = pb.isObject() ? b : pb;
    if (pa.isString() || pb.isString()) return checkedString(toString(ua) + toString(ub));
    return toNumber(ua) + toNumber(ub);
}

// ---- memory ----

void Vm::collect(const std::vector<Object*>& roots) {
    std::unordered_set<Object*> marked;
    std::vector<Object*> work(roots.begin(), roots.end());
    auto value = [&work](const Value& v) {
        if (Object* o = v.asObject()) work.push_back(o);
    };
    for (Object* o : current().roots) work.push_back(o);
    if (worlds_[1 - world_].made)
        for (Object* o : worlds_[1 - world_].roots) work.push_back(o);
    for (const Value& v : stack) value(v);
    for (const Value& v : globalRegisters) value(v);
    for (const Timer& t : timers_) {
        value(t.function);
        value(t.self);
        for (const Value& v : t.args) value(v);
    }
    while (!work.empty()) {
        Object* o = work.back();
        work.pop_back();
        if (!o || !marked.insert(o).second) continue;
        work.push_back(o->proto);
        value(o->protoValue);
        value(o->primitive);
        value(o->superThis);
        work.push_back(o->superBase);
        for (const Value& v : o->hidden) value(v);
        for (const Property& p : o->properties()) {
            value(p.value);
            work.push_back(p.getter);
            work.push_back(p.setter);
        }
        for (Object* i : o->interfaces) work.push_back(i);
        for (Object* w : o->watchers) work.push_back(w);
        if (o->hostData) o->hostData->references(work);
        if (o->script) {
            for (const Scope& s : o->script->scope) work.push_back(s.object);
            work.push_back(o->script->target);
        }
    }
    std::erase_if(heap_, [&](const std::unique_ptr<Object>& o) { return !marked.count(o.get()); });
    liveAfterCollect_ = heap_.size();
}

// ---- timers ----

int Vm::addTimer(Timer t) {
    t.id = nextTimer_++;
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

void Vm::removeTimer(int id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void Vm::runTimers() {
    std::vector<int> due;
    for (const Timer& t : timers_)
        if (t.due <= clock_) due.push_back(t.id);
    for (int id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue;
        Timer t = *it;
        if (t.repeat)
            it->due = std::max(it->due + t.interval, clock_);
        else
            timers_.erase(it);
        try {
            if (t.method.isEmpty())
                call(t.function, t.self, t.args);
            else
                callMethod(t.self, t.method, t.args);
        } catch (const ScriptThrow& t) {
            reportUncaught(t.value);
        } catch (const ScriptAbort& a) {
            if (a.reason == ScriptAbort::Reason::Quit) throw;
        }
    }
}

void Vm::reportUncaught(const Value& thrown) {
    // The player's log names what was thrown, as its string.
    QString text;
    try {
        text = toString(thrown);
    } catch (const ScriptThrow&) {
    }
    trace(QStringLiteral("Warning: Uncaught exception, ") + text);
}

void Vm::runBlock(std::shared_ptr<const std::vector<uint8_t>> code, Object* clip, int version) {
    try {
        Interpreter::runTopLevel(*this, std::move(code), clip, version ? version : version_);
    } catch (const ScriptThrow& t) {
        // Uncaught: the block ends, the movie goes on.
        reportUncaught(t.value);
    } catch (const ScriptAbort& a) {
        if (a.reason == ScriptAbort::Reason::Quit) throw;
    }
}

}  // namespace swf::avm1
