#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/GeomClasses.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
using geom::number;

Value makePoint(Vm& vm, double x, double y) {
    return geom::make(vm, "Point", {x, y});
}

// With no arguments a point is at the origin; given ones are kept as they
// are, strings and undefined too.
Value init(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    vm.set(o, "x", args.empty() ? Value(0) : arg(args, 0));
    vm.set(o, "y", args.empty() ? Value(0) : arg(args, 1));
    return Value();
}

Value length(Vm& vm, const Value& self, std::vector<Value>&) {
    return std::hypot(number(vm, self, "x"), number(vm, self, "y"));
}

Value add(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value other = arg(args, 0);
    return makePoint(vm, number(vm, self, "x") + number(vm, other, "x"),
                     number(vm, self, "y") + number(vm, other, "y"));
}

Value subtract(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value other = arg(args, 0);
    return makePoint(vm, number(vm, self, "x") - number(vm, other, "x"),
                     number(vm, self, "y") - number(vm, other, "y"));
}

Value equals(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value other = arg(args, 0);
    if (!other.isObject()) return false;
    return vm.looseEquals(vm.get(self, "x"), vm.get(other, "x")) &&
           vm.looseEquals(vm.get(self, "y"), vm.get(other, "y"));
}

// Scales the point to `length` from the origin; the origin stays.
Value normalize(Vm& vm, const Value& self, std::vector<Value>& args) {
    double x = number(vm, self, "x"), y = number(vm, self, "y");
    double current = std::hypot(x, y);
    if (!(current > 0)) return Value();
    double factor = geom::numberArg(vm, args, 0, NAN) / current;
    vm.set(self, "x", x * factor);
    vm.set(self, "y", y * factor);
    return Value();
}

Value offset(Vm& vm, const Value& self, std::vector<Value>& args) {
    vm.set(self, "x", number(vm, self, "x") + geom::numberArg(vm, args, 0, NAN));
    vm.set(self, "y", number(vm, self, "y") + geom::numberArg(vm, args, 1, NAN));
    return Value();
}

Value clone(Vm& vm, const Value& self, std::vector<Value>&) {
    return geom::make(vm, "Point", {vm.get(self, "x"), vm.get(self, "y")});
}

Value toString(Vm& vm, const Value& self, std::vector<Value>&) {
    return "(x=" + vm.toString(vm.get(self, "x")) + ", y=" + vm.toString(vm.get(self, "y")) + ")";
}

// The distance between two points: the length of their difference, as the
// first point's own subtract gives it.
Value distance(Vm& vm, const Value&, std::vector<Value>& args) {
    Value a = arg(args, 0);
    if (!a.isObject()) return Value();
    Value difference = vm.callMethod(a, "subtract", {arg(args, 1)});
    return vm.get(difference, "length");
}

// The point `f` of the way from the second point to the first.
Value interpolate(Vm& vm, const Value&, std::vector<Value>& args) {
    Value a = arg(args, 0), b = arg(args, 1);
    double f = geom::numberArg(vm, args, 2, NAN);
    double ax = number(vm, a, "x"), ay = number(vm, a, "y");
    double bx = number(vm, b, "x"), by = number(vm, b, "y");
    return makePoint(vm, bx + f * (ax - bx), by + f * (ay - by));
}

Value polar(Vm& vm, const Value&, std::vector<Value>& args) {
    double length = geom::numberArg(vm, args, 0, NAN);
    double angle = geom::numberArg(vm, args, 1, NAN);
    return makePoint(vm, length * std::cos(angle), length * std::sin(angle));
}
}  // namespace

void installPoint(Vm& vm, Object* package) {
    Object* proto = vm.newObject(vm.objectProto);
    Object* ctor = geom::defineClass(vm, package, "Point", proto, init);
    geom::defineAccessor(vm, proto, "length", length);
    geom::defineMember(vm, proto, "add", add);
    geom::defineMember(vm, proto, "subtract", subtract);
    geom::defineMember(vm, proto, "equals", equals);
    geom::defineMember(vm, proto, "normalize", normalize);
    geom::defineMember(vm, proto, "offset", offset);
    geom::defineMember(vm, proto, "clone", clone);
    geom::defineMember(vm, proto, "toString", toString);
    geom::defineMember(vm, ctor, "distance", distance);
    geom::defineMember(vm, ctor, "interpolate", interpolate);
    geom::defineMember(vm, ctor, "polar", polar);
}

}  // namespace swf::avm1
