/*
 * Gives script the flash.filters classes and keeps what each filter object holds in a FilterState
 * attached as host data. installFilters builds the package, a hidden registry of prototypes, the
 * base class and then its subclasses, each through installClass. A constructor attaches a copy of
 * the class's defaults and feeds its arguments to the same setters that property writes use, so
 * conversion and clamping sit in one place. clone and makeFilter go from a state to a new object,
 * taking the prototype from the registry, so installFilters must have run before makeFilter can
 * return a filter.
 */
#include "platform/swf/avm1/BitmapFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {

// A number clamped to [lo, hi]; NaN becomes `nan`.
double clampNumber(double n, double lo, double hi, double nan) {
    // std::clamp hands NaN back unchanged, and several callers cast the result to an integer,
    // which is undefined for NaN. Infinities need no case of their own: they land on lo or hi.
    if (std::isnan(n)) return nan;
    return std::clamp(n, lo, hi);
}

// Alphas of one colour keep whole steps of 1/255, cut down.
uint8_t alphaByte(double n) {
    // For 0.5 the product is 127.5 and the byte 127, so script reads back 127 / 255, about 0.498.
    // NaN gives 0, fully transparent.
    return uint8_t(clampNumber(n, 0, 1, 0) * 255);
}

QString typeName(const QString& s) {
    // The match is exact, so "Inner" turns into "full", although FilterState itself starts as
    // "inner".
    if (s == "inner" || s == "outer" || s == "full") return s;
    return QStringLiteral("full");
}

// The length a script array-like gives, as a count of at most `cap`.
int lengthOf(Vm& vm, const Value& v, int cap) {
    // NaN and negative lengths count as 0; with a cap of 16, a length of 20 gives 16 and 2.9 gives
    // 2. The cap keeps the gradient setters' indexes inside their fixed arrays.
    double n = vm.toNumber(vm.get(v, "length"));
    return int(clampNumber(n, 0, cap, 0));
}

// Each read builds a new array from the first `stops` entries, so changing an element of it leaves
// the filter as it was; script has to assign a whole array back.
Value stopsArray(Vm& vm, const FilterState& f, Value (*one)(const FilterState&, int)) {
    std::vector<Value> out;
    for (int i = 0; i < f.stops; ++i) out.push_back(one(f, i));
    return vm.newArray(std::move(out));
}

// The prototypes of the installed classes, by class, so the filters a
// clip hands out get them whatever script did to flash.filters since.
struct FilterRegistry : HostData {
    // Sized by the last enumerator: a class added after DisplacementMap needs this bound moved
    // too, or its index falls past the end. A slot stays null until installClass fills it.
    std::array<Object*, size_t(FilterClass::DisplacementMap) + 1> protos{};
    void references(std::vector<Object*>& out) const override {
        for (Object* o : protos)
            if (o) out.push_back(o);
    }
};

// The registry is held by an object under this global name, hidden from
// for-in and delete, which keeps it and the prototypes alive.
constexpr const char* kRegistryName = "$filterClasses";

FilterRegistry* registry(Vm& vm) {
    Property* p = vm.global()->find(vm.key(kRegistryName));
    Object* holder = p ? p->value.asObject() : nullptr;
    // The cast gives null when the name holds an object with some other host data, and makeFilter
    // then returns undefined.
    return holder && holder->hostData ? dynamic_cast<FilterRegistry*>(holder->hostData.get())
                                      : nullptr;
}

Value cloneOf(Vm& vm, const Value& self, std::vector<Value>&) {
    FilterState* f = filterState(self);
    // The copy is made by the state's own kind, so an object whose state says Base, or one with no
    // filter state, clones to undefined.
    if (!f || f->kind == FilterClass::Base) return Value();
    return makeFilter(vm, *f);
}

Object* installClass(Vm& vm, Object* package, Object* baseProto, const FilterClassDef& def,
                     FilterRegistry& reg) {
    Object* proto = vm.newObject(baseProto ? baseProto : vm.objectProto);
    // `def` is captured by copy because installFilters passes definitions that die after its loop,
    // while the constructor lives on.
    auto init = [def](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
        // A subclass's super() call comes here too; an object that already
        // holds a filter's or another class's data keeps it.
        Object* o = self.asObject();
        if (!o || o->kind != ObjectKind::Plain || o->hostData) return Value();
        auto state = std::make_unique<FilterState>(def.defaults);
        // Taken before the move below, which empties `state` but leaves the FilterState where it
        // is on the heap, so `f` stays valid.
        FilterState& f = *state;
        o->hostData = std::move(state);
        for (size_t i = 0; i < def.arguments.size() && i < args.size(); ++i) {
            // An undefined argument keeps its default but still uses up its position: given
            // (undefined, 8), the first named property is untouched and the second is set to 8.
            if (args[i].isUndefined()) continue;
            for (const FilterProperty& p : def.properties)
                if (qstrcmp(p.name, def.arguments[i]) == 0) p.set(vm, f, args[i]);
        }
        return Value();
    };
    Object* ctor = vm.newFunction(init, init);
    // The concrete filters are the player's own kind; the base is a script object.
    ctor->nativeInstances = baseProto != nullptr;
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(package, def.name, ctor);
    for (const FilterProperty& p : def.properties) {
        auto getter = [p](Vm& vm, const Value& self, std::vector<Value>&) -> Value {
            FilterState* f = filterState(self);
            return f ? p.get(vm, *f) : Value();
        };
        auto setter = [p](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
            if (FilterState* f = filterState(self)) p.set(vm, *f, arg(args, 0));
            return Value();
        };
        Property& prop = proto->add(vm.key(p.name), p.name);
        prop.getter = vm.newFunction(getter);
        prop.setter = vm.newFunction(setter);
    }
    // clone comes last, and shows in for-in like the properties.
    vm.defineMethod(proto, "clone", cloneOf, 0);
    // Indexed by def.kind, while makeFilter looks up by the state's kind. A definition must
    // therefore set the same kind in its defaults, or clone finds the wrong slot.
    reg.protos[size_t(def.kind)] = proto;
    return proto;
}

}  // namespace

FilterState* filterState(const Value& v) {
    Object* o = v.asObject();
    return o && o->hostData ? dynamic_cast<FilterState*>(o->hostData.get()) : nullptr;
}

Value makeFilter(Vm& vm, const FilterState& state) {
    FilterRegistry* reg = registry(vm);
    Object* proto = reg ? reg->protos[size_t(state.kind)] : nullptr;
    if (!proto) return Value();
    Object* o = vm.newObject(proto);
    // The class constructor isn't run here, so the link to it is set by hand, from whatever the
    // prototype's constructor property holds now.
    if (Value ctor = vm.get(proto, "constructor"); ctor.isObject())
        vm.define(o, "__constructor__", ctor);
    o->hostData = std::make_unique<FilterState>(state);
    return o;
}

namespace filterprops {

uint32_t toColor(Vm& vm, const Value& v) {
    // The mask drops everything above 24 bits: -1 becomes 0xFFFFFF and 0x1FF0000 becomes 0xFF0000.
    return uint32_t(vm.toInt32(v)) & 0xFFFFFF;
}

uint8_t toAlpha(Vm& vm, const Value& v) {
    return alphaByte(vm.toNumber(v));
}

const FilterProperty distance{
    "distance", [](Vm&, const FilterState& f) { return Value(f.distance); },
    [](Vm& vm, FilterState& f, const Value& v) { f.distance = vm.toNumber(v); }};

// Degrees to script, radians kept; a whole turn or more wraps.
const FilterProperty angle{
    "angle", [](Vm&, const FilterState& f) { return Value(f.angle * 180 / std::numbers::pi); },
    [](Vm& vm, FilterState& f, const Value& v) {
        // fmod keeps the sign, so 450 is stored as 90 degrees and -450 as -90. NaN and infinite
        // input both store NaN.
        f.angle = std::fmod(vm.toNumber(v), 360.0) * std::numbers::pi / 180;
    }};

const FilterProperty blurX{"blurX", [](Vm&, const FilterState& f) { return Value(f.blurX); },
                           [](Vm& vm, FilterState& f, const Value& v) {
                               f.blurX = clampNumber(vm.toNumber(v), 0, 255, 0);
                           }};

const FilterProperty blurY{"blurY", [](Vm&, const FilterState& f) { return Value(f.blurY); },
                           [](Vm& vm, FilterState& f, const Value& v) {
                               f.blurY = clampNumber(vm.toNumber(v), 0, 255, 0);
                           }};

const FilterProperty strength{"strength",
                              [](Vm&, const FilterState& f) { return Value(f.strength); },
                              [](Vm& vm, FilterState& f, const Value& v) {
                                  f.strength = clampNumber(vm.toNumber(v), 0, 255, 0);
                              }};

const FilterProperty quality{"quality", [](Vm&, const FilterState& f) { return Value(f.quality); },
                             [](Vm& vm, FilterState& f, const Value& v) {
                                 // The fraction is cut, so 2.7 gives 2; NaN gives 0.
                                 f.quality = int(clampNumber(vm.toNumber(v), 0, 15, 0));
                             }};

const FilterProperty inner{"inner", [](Vm&, const FilterState& f) { return Value(f.inner); },
                           [](Vm& vm, FilterState& f, const Value& v) { f.inner = vm.toBool(v); }};

const FilterProperty knockout{
    "knockout", [](Vm&, const FilterState& f) { return Value(f.knockout); },
    [](Vm& vm, FilterState& f, const Value& v) { f.knockout = vm.toBool(v); }};

const FilterProperty hideObject{
    "hideObject", [](Vm&, const FilterState& f) { return Value(f.hideObject); },
    [](Vm& vm, FilterState& f, const Value& v) { f.hideObject = vm.toBool(v); }};

const FilterProperty color{
    "color", [](Vm&, const FilterState& f) { return Value(double(f.color)); },
    [](Vm& vm, FilterState& f, const Value& v) { f.color = toColor(vm, v); }};

const FilterProperty alpha{
    "alpha", [](Vm&, const FilterState& f) { return Value(f.alpha / 255.0); },
    [](Vm& vm, FilterState& f, const Value& v) { f.alpha = toAlpha(vm, v); }};

const FilterProperty type{
    "type", [](Vm&, const FilterState& f) { return Value(f.type); },
    [](Vm& vm, FilterState& f, const Value& v) { f.type = typeName(vm.toString(v)); }};

// A gradient's colours set how many stops it has; its alphas and ratios
// fill in the stops there are, ratios cutting the count to theirs.
const FilterProperty colors{
    "colors",
    [](Vm& vm, const FilterState& f) {
        return stopsArray(
            vm, f, [](const FilterState& s, int i) { return Value(double(s.colors[size_t(i)])); });
    },
    [](Vm& vm, FilterState& f, const Value& v) {
        if (v.isVoid()) return;
        int n = lengthOf(vm, v, FilterState::kMaxStops);
        for (int i = 0; i < n; ++i)
            f.colors[size_t(i)] = toColor(vm, vm.get(v, QString::number(i)));
        // Raising the count brings back whatever alphas and ratios those stops last held, zeros in
        // a fresh state. Colours must therefore be set before alphas and ratios, which reach no
        // further than the stops there are.
        f.stops = n;
    }};

const FilterProperty alphas{
    "alphas",
    [](Vm& vm, const FilterState& f) {
        return stopsArray(
            vm, f, [](const FilterState& s, int i) { return Value(s.alphas[size_t(i)] / 255.0); });
    },
    [](Vm& vm, FilterState& f, const Value& v) {
        if (v.isVoid()) return;
        for (int i = 0; i < f.stops; ++i) {
            // An entry that converts to NaN becomes opaque here, unlike the single alpha, and the
            // byte is rounded, not cut: 0.5 gives 128.
            double a = clampNumber(vm.toNumber(vm.get(v, QString::number(i))), 0, 1, 1);
            f.alphas[size_t(i)] = uint8_t(std::lround(a * 255));
        }
    }};

const FilterProperty ratios{
    "ratios",
    [](Vm& vm, const FilterState& f) {
        return stopsArray(
            vm, f, [](const FilterState& s, int i) { return Value(double(s.ratios[size_t(i)])); });
    },
    [](Vm& vm, FilterState& f, const Value& v) {
        if (v.isVoid()) return;
        // With five stops, a ratios array of three leaves three stops; a longer array can't raise
        // the count. The colours of the dropped stops stay stored.
        int n = std::min(f.stops, lengthOf(vm, v, FilterState::kMaxStops));
        for (int i = 0; i < n; ++i)
            f.ratios[size_t(i)] =
                uint8_t(clampNumber(vm.toNumber(vm.get(v, QString::number(i))), 0, 255, 0));
        f.stops = n;
    }};

}  // namespace filterprops

void installFilters(Vm& vm) {
    Object* package = packageObject(vm, packageObject(vm, vm.global(), "flash"), "filters");
    Object* holder = vm.newObject();
    auto reg = std::make_unique<FilterRegistry>();
    FilterRegistry& r = *reg;
    holder->hostData = std::move(reg);
    vm.define(vm.global(), kRegistryName, holder, kDontEnum | kDontDelete);

    FilterClassDef base;
    base.name = "BitmapFilter";
    // The base goes first because its prototype is the parent of the others'. The null passed as
    // baseProto also marks it as the class whose instances aren't native.
    Object* baseProto = installClass(vm, package, nullptr, base, r);
    // BitmapFilter's own clone gives nothing, but for-in lists it as it
    // lists every filter's.
    for (const FilterClassDef& def :
         {dropShadowFilterClass(), blurFilterClass(), glowFilterClass(), bevelFilterClass(),
          gradientGlowFilterClass(), convolutionFilterClass(), colorMatrixFilterClass(),
          gradientBevelFilterClass(), displacementMapFilterClass()})
        installClass(vm, package, baseProto, def, r);
}

}  // namespace swf::avm1
