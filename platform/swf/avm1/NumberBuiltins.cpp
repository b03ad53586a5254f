#include <cfloat>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/NumberFormat.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Value primitiveOf(const Value& self) {
    Object* o = self.asObject();
    return o ? o->primitive : self;
}

void installMath(Vm& vm) {
    Object* math = vm.newObject();
    vm.define(vm.global(), "Math", math);
    using F1 = double (*)(double);
    const std::pair<const char*, F1> unary[] = {
        {"abs", std::fabs},  {"acos", std::acos}, {"asin", std::asin}, {"atan", std::atan},
        {"ceil", std::ceil}, {"cos", std::cos},   {"exp", std::exp},   {"floor", std::floor},
        {"log", std::log},   {"sin", std::sin},   {"sqrt", std::sqrt}, {"tan", std::tan}};
    for (const auto& entry : unary) {
        F1 f = entry.second;
        vm.defineMethod(math, entry.first, [f](Vm& vm, const Value&, std::vector<Value>& args) {
            return Value(f(vm.toNumber(arg(args, 0))));
        });
    }
    vm.defineMethod(math, "round", [](Vm& vm, const Value&, std::vector<Value>& args) {
        return Value(std::floor(vm.toNumber(arg(args, 0)) + 0.5));
    });
    vm.defineMethod(math, "atan2", [](Vm& vm, const Value&, std::vector<Value>& args) {
        return Value(std::atan2(vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1))));
    });
    vm.defineMethod(math, "pow", [](Vm& vm, const Value&, std::vector<Value>& args) {
        return Value(std::pow(vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1))));
    });
    vm.defineMethod(math, "min", [](Vm& vm, const Value&, std::vector<Value>& args) {
        if (args.empty()) return Value(INFINITY);
        double a = vm.toNumber(arg(args, 0)), b = vm.toNumber(arg(args, 1));
        return Value(std::isnan(a) || std::isnan(b) ? NAN : std::min(a, b));
    });
    vm.defineMethod(math, "max", [](Vm& vm, const Value&, std::vector<Value>& args) {
        if (args.empty()) return Value(-INFINITY);
        double a = vm.toNumber(arg(args, 0)), b = vm.toNumber(arg(args, 1));
        return Value(std::isnan(a) || std::isnan(b) ? NAN : std::max(a, b));
    });
    vm.defineMethod(math, "random", [](Vm& vm, const Value&, std::vector<Value>&) {
        return Value(double(vm.random()) / 4294967296.0);
    });
    const std::pair<const char*, double> constants[] = {
        {"E", M_E},         {"LN10", M_LN10}, {"LN2", M_LN2},         {"LOG10E", M_LOG10E},
        {"LOG2E", M_LOG2E}, {"PI", M_PI},     {"SQRT1_2", M_SQRT1_2}, {"SQRT2", M_SQRT2}};
    for (auto [name, v] : constants) vm.define(math, name, v, 7);
}
}  // namespace

void installNumberBooleanMath(Vm& vm) {
    vm.numberProto = vm.newObject(vm.objectProto);
    auto numberCall = [](Vm& vm, const Value&, std::vector<Value>& args) -> Value {
        return args.empty() ? 0.0 : vm.toNumber(args[0]);
    };
    auto numberConstruct = [](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
        Object* o = self.asObject();
        o->kind = ObjectKind::Number;
        o->primitive = args.empty() ? 0.0 : vm.toNumber(args[0]);
        return self;
    };
    Object* number = makeClass(vm, "Number", vm.numberProto, numberCall, numberConstruct);
    const std::pair<const char*, double> constants[] = {{"MAX_VALUE", DBL_MAX},
                                                        {"MIN_VALUE", 4.9406564584124654e-324},
                                                        {"NaN", NAN},
                                                        {"NEGATIVE_INFINITY", -INFINITY},
                                                        {"POSITIVE_INFINITY", INFINITY}};
    for (auto [name, v] : constants) vm.define(number, name, v, 7);
    vm.defineMethod(vm.numberProto, "toString",
                    [](Vm& vm, const Value& self, std::vector<Value>& args) {
                        Value p = primitiveOf(self);
                        if (!p.isNumber()) return Value(vm.toString(p));
                        int radix = args.empty() ? 10 : vm.toInt32(args[0]);
                        return Value(numberToRadix(p.asNumber(), radix));
                    });
    vm.defineMethod(vm.numberProto, "valueOf",
                    [](Vm&, const Value& self, std::vector<Value>&) { return primitiveOf(self); });

    vm.booleanProto = vm.newObject(vm.objectProto);
    auto boolCall = [](Vm& vm, const Value&, std::vector<Value>& args) -> Value {
        return args.empty() ? Value() : vm.toBool(args[0]);
    };
    auto boolConstruct = [](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
        Object* o = self.asObject();
        o->kind = ObjectKind::Boolean;
        o->primitive = args.empty() ? false : vm.toBool(args[0]);
        return self;
    };
    makeClass(vm, "Boolean", vm.booleanProto, boolCall, boolConstruct);
    vm.defineMethod(vm.booleanProto, "toString",
                    [](Vm& vm, const Value& self, std::vector<Value>&) {
                        return Value(vm.toString(primitiveOf(self)));
                    });
    vm.defineMethod(vm.booleanProto, "valueOf",
                    [](Vm&, const Value& self, std::vector<Value>&) { return primitiveOf(self); });
    installMath(vm);
}

}  // namespace swf::avm1
