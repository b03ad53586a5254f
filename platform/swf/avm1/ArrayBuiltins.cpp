#include <algorithm>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
enum SortFlag { kCaseInsensitive = 1, kDescending = 2, kUnique = 4, kIndexed = 8, kNumeric = 16 };

// The methods work on any object through its length and its properties
// named by index, as the reference player's do.
Object* arrayLike(const Value& self) {
    return self.asObject();
}

QString name(size_t i) {
    return Vm::indexName(i);
}

// Puts `values` in place of the elements 0 to `oldLength`: every one is
// deleted first, then the new ones are made in order, so they list for
// for..in in that order. Elements that cannot be deleted keep their place
// (and, when read-only, their value).
void rewrite(Vm& vm, Object* o, size_t oldLength, const std::vector<Value>& values) {
    vm.checkArrayLength(values.size());
    vm.spend(int((oldLength + values.size()) / 16));
    for (size_t i = 0; i < oldLength; ++i) vm.remove(o, name(i));
    for (size_t i = 0; i < values.size(); ++i) vm.set(o, name(i), values[i]);
    vm.setArrayLength(o, double(values.size()));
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

QString join(Vm& vm, Object* o, const QString& sep) {
    QString out;
    size_t n = vm.arrayLength(o);
    vm.spend(int(n / 16));
    for (size_t i = 0; i < n; ++i) {
        if (i) out += sep;
        out += vm.toString(vm.arrayElement(o, i));
        out = vm.checkedString(out);
    }
    return out;
}

// The order of two values under the sort flags, or the compare function.
int compareValues(Vm& vm, const Value& a, const Value& b, int flags, const Value& compare) {
    if (Object* f = compare.asObject()) {
        if (!f->isFunction()) return 0;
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

// The reference player's quicksort, so that elements its order finds equal
// end where they end there, and a compare function that traces or answers
// at random is called for the same pairs: the first element of a range is
// its pivot, ranges of two take one comparison, and the lower range is
// done first. `order(x, y)` gives -1, 0 or 1; it need not be consistent,
// every index stays within the range whatever it answers.
template <typename Order>
void quickSort(std::vector<size_t>& items, Order order) {
    if (items.size() < 2) return;
    std::vector<std::pair<size_t, size_t>> ranges{{0, items.size() - 1}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (lo >= hi) continue;
        if (hi - lo == 1) {
            if (order(items[lo], items[hi]) > 0) std::swap(items[lo], items[hi]);
            continue;
        }
        const size_t pivot = items[lo];
        size_t i = lo + 1, j = hi;
        for (;;) {
            while (i < j && order(pivot, items[i]) > 0) ++i;
            while (j > lo && order(pivot, items[j]) <= 0) --j;
            if (i >= j) break;
            std::swap(items[i], items[j]);
        }
        std::swap(items[lo], items[j]);
        ranges.push_back({j + 1, hi});
        if (j > lo) ranges.push_back({lo, j - 1});
    }
}

// Sorts the elements by `order`, a comparison of two element positions
// that gives -1, 0 or 1. `flags` says what to hand back.
Value sortBy(Vm& vm, Object* o, const std::vector<Value>& values, int flags,
             const std::function<int(size_t, size_t)>& order) {
    std::vector<size_t> positions(values.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    bool equalFound = false;
    size_t compared = 0;
    quickSort(positions, [&](size_t x, size_t y) {
        // Sorted input costs the quicksort n*n/2 comparisons: they are
        // counted against the frame's budget like actions.
        if (++compared % 16 == 0) vm.spend();
        int r = order(x, y);
        if (r == 0) equalFound = true;
        return (flags & kDescending) ? -r : r;
    });
    if ((flags & kUnique) && equalFound) return 0.0;
    if (flags & kIndexed) {
        std::vector<Value> indices;
        for (size_t i : positions) indices.push_back(double(i));
        return vm.newArray(std::move(indices));
    }
    std::vector<Value> sorted;
    sorted.reserve(values.size());
    for (size_t i : positions) sorted.push_back(values[i]);
    rewrite(vm, o, values.size(), sorted);
    return o;
}

Value sort(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = arrayLike(self);
    if (!o) return Value();
    // The first argument is a compare function (any object but a clip;
    // one that cannot be called leaves the order) or the flags; anything
    // else sorts nothing. Flags in the second place win unless undefined.
    Value compare = arg(args, 0);
    Object* given = compare.asObject();
    if (!args.empty() && !compare.isNumber() && (!given || given->kind == ObjectKind::Clip))
        return Value();
    int flags = 0;
    if (args.size() > 1 && !args[1].isUndefined())
        flags = vm.toInt32(args[1]);
    else if (compare.isNumber())
        flags = vm.toInt32(compare);
    if (compare.isNumber()) compare = Value();
    std::vector<Value> values = vm.arrayValues(o);
    return sortBy(vm, o, values, flags, [&](size_t x, size_t y) {
        return compareValues(vm, values[x], values[y], flags, compare);
    });
}

// What sortOn compares an element by: the field's own value. Prototypes,
// getters and primitives' boxes are not consulted.
Value sortKey(Vm& vm, const Value& element, const QString& field) {
    Object* o = element.asObject();
    if (!o) return Value();
    bool special = false;
    Value out = vm.getOwnSpecial(o, field, special);
    if (special) return out;
    const Property* p = o->find(vm.key(field));
    return p && !p->getter && !p->setter ? p->value : Value();
}

// sortOn(names, flags): one field or an array of them, compared in turn;
// the flags one number for all, or an array with one per field. The first
// field's flags say what comes back.
Value sortOn(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = arrayLike(self);
    if (!o || args.empty()) return Value();
    std::vector<QString> fields;
    if (Object* names = arg(args, 0).asObject(); names && names->kind == ObjectKind::Array) {
        for (const Value& v : vm.arrayValues(names)) fields.push_back(vm.toString(v));
    } else {
        fields.push_back(vm.toString(arg(args, 0)));
    }
    if (fields.empty()) return o;
    std::vector<int> flags(fields.size(), 0);
    if (Object* list = arg(args, 1).asObject(); list && list->kind == ObjectKind::Array) {
        std::vector<Value> given = vm.arrayValues(list);
        // A list of flags that does not match the fields is not used.
        if (given.size() == fields.size())
            for (size_t i = 0; i < fields.size(); ++i) flags[i] = vm.toInt32(given[i]);
    } else {
        std::fill(flags.begin(), flags.end(), vm.toInt32(arg(args, 1)));
    }
    std::vector<Value> values = vm.arrayValues(o);
    std::vector<std::vector<Value>> keys(fields.size());
    for (size_t f = 0; f < fields.size(); ++f)
        for (const Value& v : values) keys[f].push_back(sortKey(vm, v, fields[f]));
    int first = flags[0];
    return sortBy(vm, o, values, first & ~kDescending, [&](size_t x, size_t y) {
        for (size_t f = 0; f < fields.size(); ++f) {
            int r = compareValues(vm, keys[f][x], keys[f][y], flags[f], Value());
            if (flags[f] & kDescending) r = -r;
            if (r) return r;
        }
        return 0;
    });
}

Value splice(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = arrayLike(self);
    if (!o || args.empty()) return Value();
    std::vector<Value> values = vm.arrayValues(o);
    size_t length = values.size();
    size_t start = clampIndex(vm, args[0], length, 0);
    size_t count = length - start;
    if (args.size() > 1) {
        double n = vm.toNumber(args[1]);
        // A negative count is refused whole: nothing goes, nothing comes in.
        if (n < 0) return Value();
        count = std::isnan(n) ? 0 : size_t(std::min(std::trunc(n), double(count)));
    }
    auto from = values.begin() + long(start);
    std::vector<Value> removed(from, from + long(count));
    values.erase(from, from + long(count));
    if (args.size() > 2) values.insert(values.begin() + long(start), args.begin() + 2, args.end());
    rewrite(vm, o, length, values);
    return vm.newArray(std::move(removed));
}

Value push(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = arrayLike(self);
    if (!o) return Value();
    size_t n = vm.arrayLength(o);
    vm.checkArrayLength(n + args.size());
    for (const Value& v : args) vm.set(o, name(n++), v);
    vm.setArrayLength(o, double(n));
    return double(n);
}

Value pop(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = arrayLike(self);
    if (!o) return Value();
    size_t n = vm.arrayLength(o);
    if (n == 0) return Value();
    Value last = vm.arrayElement(o, n - 1);
    vm.remove(o, name(n - 1));
    vm.setArrayLength(o, double(n - 1));
    return last;
}

Value shift(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = arrayLike(self);
    if (!o) return Value();
    std::vector<Value> values = vm.arrayValues(o);
    if (values.empty()) return Value();
    Value first = values.front();
    size_t length = values.size();
    values.erase(values.begin());
    rewrite(vm, o, length, values);
    return first;
}

Value unshift(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = arrayLike(self);
    if (!o) return Value();
    std::vector<Value> values = vm.arrayValues(o);
    size_t length = values.size(), k = args.size();
    vm.checkArrayLength(length + k);
    vm.spend(int((length + k) / 16));
    // Each element moves up from the top down, then the new ones go in from
    // the bottom; every write is a fresh property (so for..in meets them in
    // that order) unless the old one cannot be deleted.
    for (size_t i = length; i-- > 0;) {
        vm.remove(o, name(i + k));
        vm.set(o, name(i + k), values[i]);
    }
    for (size_t j = 0; j < k; ++j) {
        vm.remove(o, name(j));
        vm.set(o, name(j), args[j]);
    }
    vm.setArrayLength(o, double(length + k));
    return double(length + k);
}

// Each pair from the ends inwards is deleted and made again, the low one
// first; a middle element stays as it was.
Value reverse(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = arrayLike(self);
    if (!o) return Value();
    size_t n = vm.arrayLength(o);
    vm.spend(int(n / 16));
    for (size_t i = 0; i < n / 2; ++i) {
        size_t j = n - 1 - i;
        Value low = vm.arrayElement(o, i), high = vm.arrayElement(o, j);
        vm.remove(o, name(i));
        vm.remove(o, name(j));
        vm.set(o, name(i), high);
        vm.set(o, name(j), low);
    }
    return o;
}

Value slice(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = arrayLike(self);
    if (!o) return Value();
    size_t n = vm.arrayLength(o);
    size_t from = clampIndex(vm, arg(args, 0), n, 0);
    size_t to = clampIndex(vm, arg(args, 1), n, n);
    vm.spend(int((to > from ? to - from : 0) / 16));
    std::vector<Value> out;
    for (size_t i = from; i < to; ++i) out.push_back(vm.arrayElement(o, i));
    return vm.newArray(std::move(out));
}

// Arrays among the arguments give their elements; anything else itself.
Value concat(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = arrayLike(self);
    std::vector<Value> out = o ? vm.arrayValues(o) : std::vector<Value>{};
    for (const Value& v : args) {
        Object* a = v.asObject();
        if (a && a->kind == ObjectKind::Array) {
            std::vector<Value> more = vm.arrayValues(a);
            vm.checkArrayLength(out.size() + more.size());
            out.insert(out.end(), more.begin(), more.end());
        } else {
            out.push_back(v);
        }
        vm.checkArrayLength(out.size());
    }
    return vm.newArray(std::move(out));
}
}  // namespace

void installArray(Vm& vm) {
    vm.arrayProto = vm.newObject(vm.objectProto);
    Object* ap = vm.arrayProto;
    // `new` and super() make an array of the object they give; called as
    // a function, Array makes a new one.
    auto make = [](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
        Object* a = self.asObject();
        if (a && a->kind == ObjectKind::Plain) {
            a->kind = ObjectKind::Array;
            a->length = 0;
        } else {
            a = vm.newArray();
        }
        if (args.size() == 1 && args[0].isNumber()) {
            double n = args[0].asNumber();
            if (n >= 0 && n == std::trunc(n)) {
                vm.setArrayLength(a, n);
                return a;
            }
            // A negative count is kept as the length, as the reference's
            // signed length holds it: the array has no elements to show.
            if (n < 0 && n == std::trunc(n) && n >= double(INT32_MIN)) {
                a->length = int32_t(n);
                return a;
            }
        }
        for (size_t i = 0; i < args.size(); ++i) vm.set(a, name(i), args[i]);
        return a;
    };
    auto plain = [make](Vm& vm, const Value&, std::vector<Value>& args) {
        return make(vm, Value(), args);
    };
    vm.arrayCtor = makeClass(vm, "Array", ap, plain, make);
    vm.arrayCtor->nativeInstances = true;
    const std::pair<const char*, int> constants[] = {{"CASEINSENSITIVE", kCaseInsensitive},
                                                     {"DESCENDING", kDescending},
                                                     {"UNIQUESORT", kUnique},
                                                     {"RETURNINDEXEDARRAY", kIndexed},
                                                     {"NUMERIC", kNumeric}};
    for (auto [name, value] : constants) vm.define(vm.arrayCtor, name, value, 7);

    vm.defineMethod(ap, "push", push);
    vm.defineMethod(ap, "pop", pop);
    vm.defineMethod(ap, "shift", shift);
    vm.defineMethod(ap, "unshift", unshift);
    vm.defineMethod(ap, "reverse", reverse);
    vm.defineMethod(ap, "join", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = arrayLike(self);
        if (!o) return Value();
        return Value(join(vm, o, arg(args, 0).isUndefined() ? "," : vm.toString(args[0])));
    });
    vm.defineMethod(ap, "toString", [](Vm& vm, const Value& self, std::vector<Value>&) {
        Object* o = arrayLike(self);
        return o ? Value(join(vm, o, ",")) : Value();
    });
    vm.defineMethod(ap, "slice", slice);
    vm.defineMethod(ap, "concat", concat);
    vm.defineMethod(ap, "splice", splice);
    vm.defineMethod(ap, "sort", sort);
    vm.defineMethod(ap, "sortOn", sortOn);
}

}  // namespace swf::avm1
