#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/GeomClasses.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
using geom::matrixOf;
using geom::number;

constexpr const char* kNames[] = {"a", "b", "c", "d", "tx", "ty"};

void store(Vm& vm, const Value& self, const ClipMatrix& m) {
    const double values[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (size_t i = 0; i < 6; ++i) vm.set(self, kNames[i], values[i]);
}

// `first` then `second`.
ClipMatrix product(const ClipMatrix& first, const ClipMatrix& second) {
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
}

// With no arguments the identity; given ones are kept as they are.
Value init(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    const double identity[] = {1, 0, 0, 1, 0, 0};
    for (size_t i = 0; i < 6; ++i)
        vm.set(o, kNames[i], args.empty() ? Value(identity[i]) : arg(args, i));
    return Value();
}

Value toString(Vm& vm, const Value& self, std::vector<Value>&) {
    QString out = "(";
    for (size_t i = 0; i < 6; ++i) {
        if (i) out += ", ";
        out += QString(kNames[i]) + "=" + vm.toString(vm.get(self, kNames[i]));
    }
    return out + ")";
}

Value identity(Vm& vm, const Value& self, std::vector<Value>&) {
    store(vm, self, ClipMatrix{});
    return Value();
}

Value clone(Vm& vm, const Value& self, std::vector<Value>&) {
    std::vector<Value> values;
    for (const char* name : kNames) values.push_back(vm.get(self, name));
    return geom::make(vm, "Matrix", std::move(values));
}

Value concat(Vm& vm, const Value& self, std::vector<Value>& args) {
    store(vm, self, product(matrixOf(vm, self), matrixOf(vm, arg(args, 0))));
    return Value();
}

Value translate(Vm& vm, const Value& self, std::vector<Value>& args) {
    ClipMatrix m = matrixOf(vm, self);
    m.tx += geom::numberArg(vm, args, 0, NAN);
    m.ty += geom::numberArg(vm, args, 1, NAN);
    store(vm, self, m);
    return Value();
}

Value scale(Vm& vm, const Value& self, std::vector<Value>& args) {
    double sx = geom::numberArg(vm, args, 0, NAN), sy = geom::numberArg(vm, args, 1, NAN);
    store(vm, self, product(matrixOf(vm, self), {sx, 0, 0, sy, 0, 0}));
    return Value();
}

Value rotate(Vm& vm, const Value& self, std::vector<Value>& args) {
    double angle = geom::numberArg(vm, args, 0, NAN);
    double cos = std::cos(angle), sin = std::sin(angle);
    store(vm, self, product(matrixOf(vm, self), {cos, sin, -sin, cos, 0, 0}));
    return Value();
}

Value invert(Vm& vm, const Value& self, std::vector<Value>&) {
    ClipMatrix m = matrixOf(vm, self);
    double det = m.a * m.d - m.b * m.c;
    ClipMatrix inverse{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
    inverse.tx = -(inverse.a * m.tx + inverse.c * m.ty);
    inverse.ty = -(inverse.b * m.tx + inverse.d * m.ty);
    store(vm, self, inverse);
    return Value();
}

// Scale, then rotation, then translation, in one matrix; the rotation and
// translation are optional.
ClipMatrix box(Vm& vm, const std::vector<Value>& args, double sx, double sy) {
    double angle = geom::numberArg(vm, args, 2, 0);
    double cos = std::cos(angle), sin = std::sin(angle);
    return {cos * sx,
            sin * sy,
            -sin * sx,
            cos * sy,
            geom::numberArg(vm, args, 3, 0),
            geom::numberArg(vm, args, 4, 0)};
}

Value createBox(Vm& vm, const Value& self, std::vector<Value>& args) {
    store(vm, self,
          box(vm, args, geom::numberArg(vm, args, 0, NAN), geom::numberArg(vm, args, 1, NAN)));
    return Value();
}

// A gradient's square of 1638.4 units scaled to `width` by `height` and
// centred on the box at (tx, ty).
Value createGradientBox(Vm& vm, const Value& self, std::vector<Value>& args) {
    constexpr double kGradientSquare = 1638.4;
    double width = geom::numberArg(vm, args, 0, NAN), height = geom::numberArg(vm, args, 1, NAN);
    ClipMatrix m = box(vm, args, width / kGradientSquare, height / kGradientSquare);
    m.tx += width / 2;
    m.ty += height / 2;
    store(vm, self, m);
    return Value();
}

Value mapPoint(Vm& vm, const Value& self, const Value& p, bool translate) {
    ClipMatrix m = matrixOf(vm, self);
    double x = number(vm, p, "x"), y = number(vm, p, "y");
    double dx = translate ? m.tx : 0, dy = translate ? m.ty : 0;
    return geom::make(vm, "Point", {m.a * x + m.c * y + dx, m.b * x + m.d * y + dy});
}

Value transformPoint(Vm& vm, const Value& self, std::vector<Value>& args) {
    return mapPoint(vm, self, arg(args, 0), true);
}

Value deltaTransformPoint(Vm& vm, const Value& self, std::vector<Value>& args) {
    return mapPoint(vm, self, arg(args, 0), false);
}
}  // namespace

namespace geom {
ClipMatrix matrixOf(Vm& vm, const Value& o) {
    return {number(vm, o, "a"), number(vm, o, "b"),  number(vm, o, "c"),
            number(vm, o, "d"), number(vm, o, "tx"), number(vm, o, "ty")};
}

Value makeMatrix(Vm& vm, const ClipMatrix& m) {
    return make(vm, "Matrix", {m.a, m.b, m.c, m.d, m.tx, m.ty});
}
}  // namespace geom

void installMatrix(Vm& vm, Object* package) {
    Object* proto = vm.newObject(vm.objectProto);
    geom::defineClass(vm, package, "Matrix", proto, init);
    geom::defineMember(vm, proto, "toString", toString);
    geom::defineMember(vm, proto, "identity", identity);
    geom::defineMember(vm, proto, "clone", clone);
    geom::defineMember(vm, proto, "concat", concat);
    geom::defineMember(vm, proto, "invert", invert);
    geom::defineMember(vm, proto, "translate", translate);
    geom::defineMember(vm, proto, "scale", scale);
    geom::defineMember(vm, proto, "rotate", rotate);
    geom::defineMember(vm, proto, "createBox", createBox);
    geom::defineMember(vm, proto, "createGradientBox", createGradientBox);
    geom::defineMember(vm, proto, "transformPoint", transformPoint);
    geom::defineMember(vm, proto, "deltaTransformPoint", deltaTransformPoint);
}

}  // namespace swf::avm1
