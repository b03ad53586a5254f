#include <cmath>
#include <iterator>
#include <limits>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ScriptMethods.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {

// How a member takes what script gives it.
enum class Kind { Text, Integer, Margin, Color, Flag, Align, Number, TabStops, Display };

struct Member {
    const char* name;
    Kind kind;
};

// In the constructor's argument order, then the members it does not take.
constexpr Member kMembers[] = {
    {"font", Kind::Text},         {"size", Kind::Integer},        {"color", Kind::Color},
    {"bold", Kind::Flag},         {"italic", Kind::Flag},         {"underline", Kind::Flag},
    {"url", Kind::Text},          {"target", Kind::Text},         {"align", Kind::Align},
    {"leftMargin", Kind::Margin}, {"rightMargin", Kind::Margin},  {"indent", Kind::Integer},
    {"leading", Kind::Integer},   {"blockIndent", Kind::Integer}, {"tabStops", Kind::TabStops},
    {"bullet", Kind::Flag},       {"kerning", Kind::Flag},        {"letterSpacing", Kind::Number},
    {"display", Kind::Display}};
constexpr size_t kMemberCount = std::size(kMembers);
constexpr size_t kConstructorArgs = 13;
constexpr int kMaxFontLength = 64;
constexpr size_t kDisplay = kMemberCount - 1;

// The reference player rounds half to even and turns what does not fit an
// int into its smallest value.
double toInteger(double n) {
    double r = std::nearbyint(n);
    if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() ||
        r > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::min();
    return r;
}

// Any object with a length gives its elements, each rounded like a size.
Value tabStops(Vm& vm, const Value& v) {
    Object* o = v.asObject();
    if (!o) return Null{};
    int32_t length = vm.toInt32(vm.get(o, "length"));
    vm.checkArrayLength(size_t(std::max(0, length)));
    std::vector<Value> stops;
    for (int32_t i = 0; i < length; ++i)
        stops.push_back(toInteger(vm.toNumber(vm.get(o, QString::number(i)))));
    return vm.newArray(std::move(stops));
}

// A paragraph is laid out as a block unless told "inline" or "none";
// the member is never null.
Value display(Vm& vm, const Value& v) {
    QString d = v.isVoid() ? QString() : vm.toString(v).toLower();
    return d == "inline" || d == "none" ? d : QStringLiteral("block");
}

Value convert(Vm& vm, Kind kind, const Value& v, const Value& old) {
    if (kind == Kind::Display) return display(vm, v);
    if (v.isVoid()) return Null{};
    switch (kind) {
        case Kind::Text:
            return vm.toString(v);
        case Kind::Integer:
            return toInteger(vm.toNumber(v));
        case Kind::Margin: {
            double n = vm.toNumber(v);
            return toInteger(n > 0 ? n : 0);
        }
        case Kind::Color:
            return double(uint32_t(vm.toInt32(v)));
        case Kind::Flag:
            return vm.toBool(v);
        case Kind::Number:
            return vm.toNumber(v);
        case Kind::Align: {
            QString a = vm.toString(v).toLower();
            bool known = a == "left" || a == "center" || a == "right" || a == "justify";
            return known ? Value(a) : old;
        }
        case Kind::TabStops:
            return tabStops(vm, v);
        case Kind::Display:
            break;
    }
    return Null{};
}

// The members live in the object's hidden slots, which script cannot
// reach on an object that is not an array.
Value& slot(Object* o, size_t i) {
    if (o->hidden.size() < kMemberCount) o->hidden.resize(kMemberCount, Value(Null{}));
    return o->hidden[i];
}

void setMember(Vm& vm, Object* o, size_t i, const Value& v) {
    Value converted = convert(vm, kMembers[i].kind, v, slot(o, i));
    if (i == 0 && converted.isString()) converted = converted.asString().left(kMaxFontLength);
    slot(o, i) = converted;
}

Object* native(Vm& vm, NativeFunction f) {
    return vm.newFunction(std::move(f));
}

void defineMember(Vm& vm, Object* proto, size_t i) {
    Property& p = proto->add(vm.key(kMembers[i].name), kMembers[i].name);
    p.getter = native(vm, [i](Vm&, const Value& self, std::vector<Value>&) {
        Object* o = self.asObject();
        return o && o->kind == ObjectKind::Plain ? slot(o, i) : Value();
    });
    p.setter = native(vm, [i](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        if (o && o->kind == ObjectKind::Plain) setMember(vm, o, i, arg(args, 0));
        return Value();
    });
}

}  // namespace

void installTextFormat(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    auto construct = [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        if (!o) return Value();
        for (size_t i = 0; i < kMemberCount; ++i) slot(o, i) = Null{};
        slot(o, kDisplay) = display(vm, Value());
        for (size_t i = 0; i < args.size() && i < kConstructorArgs; ++i)
            setMember(vm, o, i, args[i]);
        // The reference gives each format its own, listed getTextExtent.
        if (Object* proto = o->proto)
            if (const Property* p = proto->find(vm.key("getTextExtent")); p && !p->getter)
                vm.define(o, "getTextExtent", p->value, 0);
        return Value();
    };
    makeClass(vm, "TextFormat", proto, construct, {})->nativeInstances = true;
    for (size_t i = 0; i < kMemberCount; ++i) defineMember(vm, proto, i);
    // for..in lists the members in the reference's order, not the
    // constructor's.
    listMembers(vm, proto,
                {"font", "size", "color", "url", "target", "bold", "italic", "underline", "align",
                 "leftMargin", "rightMargin", "indent", "leading", "blockIndent", "tabStops",
                 "bullet", "display", "kerning", "letterSpacing"});
    vm.defineMethod(proto, "getTextExtent", [](Vm& vm, const Value&, std::vector<Value>& args) {
        // Without a field to measure in, an estimate: half the size per character.
        Object* o = vm.newObject();
        double n = vm.toString(arg(args, 0)).size();
        vm.set(o, "width", n * 6);
        vm.set(o, "height", 12.0);
        vm.set(o, "textFieldWidth", n * 6 + 4);
        vm.set(o, "textFieldHeight", 16.0);
        return Value(o);
    });
}

}  // namespace swf::avm1
