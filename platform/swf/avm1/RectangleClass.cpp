#include <algorithm>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/GeomClasses.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
using geom::number;

// A rectangle's four members as numbers, read through the object.
struct Box {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    bool empty() const { return !(w > 0) || !(h > 0); }
};

Box boxOf(Vm& vm, const Value& o) {
    return {number(vm, o, "x"), number(vm, o, "y"), number(vm, o, "width"),
            number(vm, o, "height")};
}

void store(Vm& vm, const Value& self, const Box& b) {
    vm.set(self, "x", b.x);
    vm.set(self, "y", b.y);
    vm.set(self, "width", b.w);
    vm.set(self, "height", b.h);
}

Value makeRectangle(Vm& vm, const Box& b) {
    return geom::make(vm, "Rectangle", {b.x, b.y, b.w, b.h});
}

// With no arguments a rectangle is empty at the origin; given ones are
// kept as they are.
Value init(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    const char* names[] = {"x", "y", "width", "height"};
    for (size_t i = 0; i < 4; ++i) vm.set(o, names[i], args.empty() ? Value(0) : arg(args, i));
    return Value();
}

Value toString(Vm& vm, const Value& self, std::vector<Value>&) {
    return "(x=" + vm.toString(vm.get(self, "x")) + ", y=" + vm.toString(vm.get(self, "y")) +
           ", w=" + vm.toString(vm.get(self, "width")) +
           ", h=" + vm.toString(vm.get(self, "height")) + ")";
}

// left and top read the corner as stored; moving them keeps the opposite
// side where it was.
NativeFunction readMember(const char* name) {
    return [name](Vm& vm, const Value& self, std::vector<Value>&) { return vm.get(self, name); };
}

NativeFunction moveNearSide(const char* corner, const char* extent) {
    return [corner, extent](Vm& vm, const Value& self, std::vector<Value>& args) {
        double to = geom::numberArg(vm, args, 0, NAN);
        double from = number(vm, self, corner);
        vm.set(self, extent, number(vm, self, extent) + from - to);
        vm.set(self, corner, to);
        return Value();
    };
}

NativeFunction readFarSide(const char* corner, const char* extent) {
    return [corner, extent](Vm& vm, const Value& self, std::vector<Value>&) {
        return Value(number(vm, self, corner) + number(vm, self, extent));
    };
}

NativeFunction moveFarSide(const char* corner, const char* extent) {
    return [corner, extent](Vm& vm, const Value& self, std::vector<Value>& args) {
        vm.set(self, extent, geom::numberArg(vm, args, 0, NAN) - number(vm, self, corner));
        return Value();
    };
}

Value topLeft(Vm& vm, const Value& self, std::vector<Value>&) {
    return geom::make(vm, "Point", {vm.get(self, "x"), vm.get(self, "y")});
}

Value setTopLeft(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value p = arg(args, 0);
    Box b = boxOf(vm, self);
    double x = number(vm, p, "x"), y = number(vm, p, "y");
    store(vm, self, {x, y, b.w + b.x - x, b.h + b.y - y});
    return Value();
}

Value bottomRight(Vm& vm, const Value& self, std::vector<Value>&) {
    Box b = boxOf(vm, self);
    return geom::make(vm, "Point", {b.x + b.w, b.y + b.h});
}

Value setBottomRight(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value p = arg(args, 0);
    Box b = boxOf(vm, self);
    vm.set(self, "width", number(vm, p, "x") - b.x);
    vm.set(self, "height", number(vm, p, "y") - b.y);
    return Value();
}

Value size(Vm& vm, const Value& self, std::vector<Value>&) {
    return geom::make(vm, "Point", {vm.get(self, "width"), vm.get(self, "height")});
}

Value setSize(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value p = arg(args, 0);
    vm.set(self, "width", number(vm, p, "x"));
    vm.set(self, "height", number(vm, p, "y"));
    return Value();
}

Value isEmpty(Vm& vm, const Value& self, std::vector<Value>&) {
    Box b = boxOf(vm, self);
    return b.w <= 0 || b.h <= 0;
}

Value setEmpty(Vm& vm, const Value& self, std::vector<Value>&) {
    store(vm, self, {});
    return Value();
}

Value clone(Vm& vm, const Value& self, std::vector<Value>&) {
    return geom::make(
        vm, "Rectangle",
        {vm.get(self, "x"), vm.get(self, "y"), vm.get(self, "width"), vm.get(self, "height")});
}

bool containsAt(const Box& b, double x, double y) {
    return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h;
}

Value contains(Vm& vm, const Value& self, std::vector<Value>& args) {
    return containsAt(boxOf(vm, self), geom::numberArg(vm, args, 0, NAN),
                      geom::numberArg(vm, args, 1, NAN));
}

Value containsPoint(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value p = arg(args, 0);
    return containsAt(boxOf(vm, self), number(vm, p, "x"), number(vm, p, "y"));
}

Value containsRectangle(Vm& vm, const Value& self, std::vector<Value>& args) {
    Box a = boxOf(vm, self), b = boxOf(vm, arg(args, 0));
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// The overlap of two boxes; empty (zero size at the origin) when none.
Box overlap(const Box& a, const Box& b) {
    double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    double right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (a.empty() || b.empty() || !(right > left) || !(bottom > top)) return {};
    return {left, top, right - left, bottom - top};
}

Value intersects(Vm& vm, const Value& self, std::vector<Value>& args) {
    return !overlap(boxOf(vm, self), boxOf(vm, arg(args, 0))).empty();
}

Value intersection(Vm& vm, const Value& self, std::vector<Value>& args) {
    return makeRectangle(vm, overlap(boxOf(vm, self), boxOf(vm, arg(args, 0))));
}

// The smallest box holding both; an empty one adds nothing.
Value unionOf(Vm& vm, const Value& self, std::vector<Value>& args) {
    Box a = boxOf(vm, self), b = boxOf(vm, arg(args, 0));
    if (a.empty()) return makeRectangle(vm, b);
    if (b.empty()) return makeRectangle(vm, a);
    double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    double right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return makeRectangle(vm, {left, top, right - left, bottom - top});
}

void inflateBy(Vm& vm, const Value& self, double dx, double dy) {
    Box b = boxOf(vm, self);
    store(vm, self, {b.x - dx, b.y - dy, b.w + 2 * dx, b.h + 2 * dy});
}

Value inflate(Vm& vm, const Value& self, std::vector<Value>& args) {
    inflateBy(vm, self, geom::numberArg(vm, args, 0, NAN), geom::numberArg(vm, args, 1, NAN));
    return Value();
}

Value inflatePoint(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value p = arg(args, 0);
    inflateBy(vm, self, number(vm, p, "x"), number(vm, p, "y"));
    return Value();
}

void offsetBy(Vm& vm, const Value& self, double dx, double dy) {
    vm.set(self, "x", number(vm, self, "x") + dx);
    vm.set(self, "y", number(vm, self, "y") + dy);
}

Value offset(Vm& vm, const Value& self, std::vector<Value>& args) {
    offsetBy(vm, self, geom::numberArg(vm, args, 0, NAN), geom::numberArg(vm, args, 1, NAN));
    return Value();
}

Value offsetPoint(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value p = arg(args, 0);
    offsetBy(vm, self, number(vm, p, "x"), number(vm, p, "y"));
    return Value();
}

Value equals(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value other = arg(args, 0);
    if (!other.isObject()) return false;
    for (const char* name : {"x", "y", "width", "height"})
        if (!vm.looseEquals(vm.get(self, name), vm.get(other, name))) return false;
    return true;
}
}  // namespace

void installRectangle(Vm& vm, Object* package) {
    Object* proto = vm.newObject(vm.objectProto);
    geom::defineClass(vm, package, "Rectangle", proto, init);
    geom::defineMember(vm, proto, "toString", toString);
    geom::defineAccessor(vm, proto, "left", readMember("x"), moveNearSide("x", "width"));
    geom::defineAccessor(vm, proto, "top", readMember("y"), moveNearSide("y", "height"));
    geom::defineAccessor(vm, proto, "right", readFarSide("x", "width"), moveFarSide("x", "width"));
    geom::defineAccessor(vm, proto, "bottom", readFarSide("y", "height"),
                         moveFarSide("y", "height"));
    geom::defineAccessor(vm, proto, "topLeft", topLeft, setTopLeft);
    geom::defineAccessor(vm, proto, "bottomRight", bottomRight, setBottomRight);
    geom::defineAccessor(vm, proto, "size", size, setSize);
    geom::defineMember(vm, proto, "isEmpty", isEmpty);
    geom::defineMember(vm, proto, "setEmpty", setEmpty);
    geom::defineMember(vm, proto, "clone", clone);
    geom::defineMember(vm, proto, "contains", contains);
    geom::defineMember(vm, proto, "containsPoint", containsPoint);
    geom::defineMember(vm, proto, "containsRectangle", containsRectangle);
    geom::defineMember(vm, proto, "intersects", intersects);
    geom::defineMember(vm, proto, "intersection", intersection);
    geom::defineMember(vm, proto, "union", unionOf);
    geom::defineMember(vm, proto, "inflate", inflate);
    geom::defineMember(vm, proto, "inflatePoint", inflatePoint);
    geom::defineMember(vm, proto, "offset", offset);
    geom::defineMember(vm, proto, "offsetPoint", offsetPoint);
    geom::defineMember(vm, proto, "equals", equals);
}

}  // namespace swf::avm1
