#include <algorithm>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
enum SortFlag { kCaseInsensitive = 1, kDescending = 2, kUnique = 4, kIndexed = 8, kNumeric = 16 };

std::vector<Value>* elementsOf(const Value& self) {
    Object* o = self.asObject();
    return o && o->isArrayLike() ? &o->elements : nullptr;
}

// A start or end index as slice and splice read them: negative counts back.
size_t clampIndex(Vm& vm, const Value& v, size_t size, size_t fallback) {
    if (v.isUndefined()) return fallback;
    double n = vm.toNumber(v);
    if (std::isnan(n)) return 0;
    n = std::trunc(n);
    if (n < 0) n = std::max(0.0, double(size) + n);
    return size_t(std::min(n, double(size)));
}

QString join(Vm& vm, const std::vector<Value>& e, const QString& sep) {
    QString out;
    for (size_t i = 0; i < e.size(); ++i) {
        if (i) out += sep;
        out += vm.toString(e[i]);
        out = vm.checkedString(out);
    }
    return out;
}

// The order of two values under the sort flags, or the compare function.
int compareValues(Vm& vm, const Value& a, const Value& b, int flags, const Value& compare) {
    if (compare.asObject()) {
        double r = vm.toNumber(vm.call(compare, Value(), {a, b}));
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    if (flags & kNumeric) {
        double x = vm.toNumber(a), y = vm.toNumber(b);
        if (a.isNumber() && b.isNumber()) return x < y ? -1 : x > y ? 1 : 0;
    }
    QString x = vm.toString(a), y = vm.toString(b);
    if (a.isUndefined()) x = "undefined";
    if (b.isUndefined()) y = "undefined";
    Qt::CaseSensitivity cs = (flags & kCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    int r = QString::compare(x, y, cs);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

Value sortBy(Vm& vm, const Value& self, const std::vector<Value>& keys, const Value& compare,
             int flags) {
    std::vector<Value>* e = elementsOf(self);
    if (!e) return Value();
    std::vector<size_t> order(e->size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    bool equalFound = false;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        int r = compareValues(vm, keys[x], keys[y], flags, compare);
        if (r == 0) equalFound = true;
        return (flags & kDescending) ? r > 0 : r < 0;
    });
    if ((flags & kUnique) && equalFound) return 0.0;
    if (flags & kIndexed) {
        std::vector<Value> indices;
        for (size_t i : order) indices.push_back(double(i));
        return vm.newArray(std::move(indices));
    }
    std::vector<Value> sorted;
    for (size_t i : order) sorted.push_back((*e)[i]);
    *e = std::move(sorted);
    return self;
}

Value sort(Vm& vm, const Value& self, std::vector<Value>& args) {
    std::vector<Value>* e = elementsOf(self);
    if (!e) return Value();
    Value compare = arg(args, 0);
    int flags = 0;
    if (compare.asObject() && compare.asObject()->isFunction()) {
        flags = vm.toInt32(arg(args, 1));
    } else {
        flags = compare.isNumber() ? vm.toInt32(compare) : 0;
        compare = Value();
    }
    return sortBy(vm, self, *e, compare, flags);
}

Value sortOn(Vm& vm, const Value& self, std::vector<Value>& args) {
    std::vector<Value>* e = elementsOf(self);
    if (!e) return Value();
    QString field = vm.toString(arg(args, 0));
    if (Object* names = arg(args, 0).asObject(); names && names->isArrayLike())
        field = names->elements.empty() ? QString() : vm.toString(names->elements[0]);
    std::vector<Value> keys;
    for (const Value& v : *e) keys.push_back(vm.get(v, field));
    return sortBy(vm, self, keys, Value(), vm.toInt32(arg(args, 1)));
}

Value splice(Vm& vm, const Value& self, std::vector<Value>& args) {
    std::vector<Value>* e = elementsOf(self);
    if (!e || args.empty()) return Value();
    size_t start = clampIndex(vm, args[0], e->size(), 0);
    size_t count = e->size() - start;
    if (args.size() > 1) {
        double n = vm.toNumber(args[1]);
        count = std::isnan(n) || n < 0 ? 0 : size_t(std::min(n, double(count)));
    }
    std::vector<Value> removed(e->begin() + long(start), e->begin() + long(start + count));
    e->erase(e->begin() + long(start), e->begin() + long(start + count));
    if (args.size() > 2) e->insert(e->begin() + long(start), args.begin() + 2, args.end());
    vm.checkArrayLength(e->size());
    return vm.newArray(std::move(removed));
}
}  // namespace

void installArray(Vm& vm) {
    vm.arrayProto = vm.newObject(vm.objectProto);
    Object* ap = vm.arrayProto;
    auto make = [](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
        Object* a = vm.newArray();
        if (Object* s = self.asObject(); s && s->proto) a->proto = s->proto;
        if (args.size() == 1 && args[0].isNumber()) {
            double n = args[0].asNumber();
            if (n >= 0 && n == std::trunc(n)) {
                vm.checkArrayLength(size_t(n));
                a->elements.resize(size_t(n));
                return a;
            }
        }
        a->elements = args;
        return a;
    };
    auto plain = [make](Vm& vm, const Value&, std::vector<Value>& args) {
        return make(vm, Value(), args);
    };
    vm.arrayCtor = makeClass(vm, "Array", ap, plain, make);
    const std::pair<const char*, int> constants[] = {{"CASEINSENSITIVE", kCaseInsensitive},
                                                     {"DESCENDING", kDescending},
                                                     {"UNIQUESORT", kUnique},
                                                     {"RETURNINDEXEDARRAY", kIndexed},
                                                     {"NUMERIC", kNumeric}};
    for (auto [name, value] : constants) vm.define(vm.arrayCtor, name, value, 7);

    vm.defineMethod(ap, "push", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        std::vector<Value>* e = elementsOf(self);
        if (!e) return Value();
        vm.checkArrayLength(e->size() + args.size());
        e->insert(e->end(), args.begin(), args.end());
        return Value(double(e->size()));
    });
    vm.defineMethod(ap, "pop", [](Vm&, const Value& self, std::vector<Value>&) {
        std::vector<Value>* e = elementsOf(self);
        if (!e || e->empty()) return Value();
        Value v = e->back();
        e->pop_back();
        return v;
    });
    vm.defineMethod(ap, "shift", [](Vm&, const Value& self, std::vector<Value>&) {
        std::vector<Value>* e = elementsOf(self);
        if (!e || e->empty()) return Value();
        Value v = e->front();
        e->erase(e->begin());
        return v;
    });
    vm.defineMethod(ap, "unshift", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        std::vector<Value>* e = elementsOf(self);
        if (!e) return Value();
        vm.checkArrayLength(e->size() + args.size());
        e->insert(e->begin(), args.begin(), args.end());
        return Value(double(e->size()));
    });
    vm.defineMethod(ap, "reverse", [](Vm&, const Value& self, std::vector<Value>&) {
        if (std::vector<Value>* e = elementsOf(self)) std::reverse(e->begin(), e->end());
        return self;
    });
    vm.defineMethod(ap, "join", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        std::vector<Value>* e = elementsOf(self);
        if (!e) return Value();
        return Value(join(vm, *e, arg(args, 0).isUndefined() ? "," : vm.toString(args[0])));
    });
    vm.defineMethod(ap, "toString", [](Vm& vm, const Value& self, std::vector<Value>&) {
        std::vector<Value>* e = elementsOf(self);
        return e ? Value(join(vm, *e, ",")) : Value();
    });
    vm.defineMethod(ap, "slice", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        std::vector<Value>* e = elementsOf(self);
        if (!e) return Value();
        size_t from = clampIndex(vm, arg(args, 0), e->size(), 0);
        size_t to = clampIndex(vm, arg(args, 1), e->size(), e->size());
        if (to < from) to = from;
        return Value(
            vm.newArray(std::vector<Value>(e->begin() + long(from), e->begin() + long(to))));
    });
    vm.defineMethod(ap, "concat", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        std::vector<Value>* e = elementsOf(self);
        std::vector<Value> out = e ? *e : std::vector<Value>{};
        for (const Value& v : args) {
            Object* o = v.asObject();
            if (o && o->kind == ObjectKind::Array)
                out.insert(out.end(), o->elements.begin(), o->elements.end());
            else
                out.push_back(v);
            vm.checkArrayLength(out.size());
        }
        return Value(vm.newArray(std::move(out)));
    });
    vm.defineMethod(ap, "splice", splice);
    vm.defineMethod(ap, "sort", sort);
    vm.defineMethod(ap, "sortOn", sortOn);
}

}  // namespace swf::avm1
