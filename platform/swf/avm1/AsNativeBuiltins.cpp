// ASnative(category, index): the player's own functions by number, and
// ASSetNative / ASSetNativeAccessor, which put them on an object by name.
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlTokenizer.h"

namespace swf::avm1 {

namespace {
constexpr int kMathCategory = 200;
constexpr int kDateCategory = 103;
// Date's methods in the order the player numbers them.
constexpr const char* kDateOrder[] = {
    "getFullYear",       "getYear",    "getMonth",        "getDate",         "getDay",   "getHours",
    "getMinutes",        "getSeconds", "getMilliseconds", "setFullYear",     "setMonth", "setDate",
    "setHours",          "setMinutes", "setSeconds",      "setMilliseconds", "getTime",  "setTime",
    "getTimezoneOffset", "toString",   "setYear"};
constexpr int kDateCount = int(std::size(kDateOrder));

// What the table keeps out of script's reach: the Math object and Date's
// prototype as installed, whatever a movie later puts in their place.
enum Slot : size_t { kMath = 0, kDate, kAsNew, kXmlTokens, kSlots };

// The categories the player has tables for, in order. Any number in one of
// them gives a function, even past the functions the category holds; those
// this machine does not have answer undefined.
constexpr int kCategories[] = {
    1,    2,    3,    4,    5,    9,    11,   12,   13,   14,   15,   100,  101,  102,  103,
    104,  105,  106,  107,  110,  111,  112,  113,  200,  250,  251,  252,  253,  300,  301,
    400,  500,  600,  666,  667,  700,  800,  900,  901,  1021, 1066, 1067, 1100, 1101, 1102,
    1103, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1999, 2100, 2101, 2102, 2104, 2106,
    2107, 2108, 2150, 2151, 2198, 2200, 2201, 2204, 2205, 2401, 2700, 2800, 2900};

bool hasCategory(double category) {
    return std::binary_search(std::begin(kCategories), std::end(kCategories), category);
}

Value nativeFunction(Vm& vm, Object* table, double category, double index) {
    if (!table || !std::isfinite(category) || !std::isfinite(index)) return Value();
    if (category == 2 && index == 0) return table->hidden[kAsNew];
    if (category == 300 && index == 0) return table->hidden[kXmlTokens];
    if (category == kDateCategory) {
        if (index >= 0 && index < kDateCount && index == std::floor(index))
            return vm.get(table->hidden[kDate], kDateOrder[int(index)]);
        return vm.newFunction(nothing);
    }
    if (category == kMathCategory) {
        // A number past Math's functions still reads two numbers, then has
        // nothing to answer.
        bool whole = index >= 0 && index < 1024 && index == std::floor(index);
        if (const char* name = whole ? mathMethodName(int(index)) : nullptr)
            return vm.get(table->hidden[kMath], name);
        return vm.newFunction(mathMethod(-1));
    }
    if (index >= 0 && index < 65536 && index == std::floor(index))
        if (NativeFunction f = NativeCalls::find(int(category), int(index)))
            return vm.newFunction(std::move(f));
    if (hasCategory(category)) return vm.newFunction(nothing);
    return Value();
}

// A name of ASSetNative's list may start with the version of the movies it
// is for: "6" to "9", or "10"; a leading "1" before anything else is
// dropped too. Gives the name without it and ASSetPropFlags' version bits.
std::pair<QString, int> splitVersion(const QString& entry) {
    if (entry.isEmpty()) return {entry, 0};
    char16_t first = entry[0].unicode();
    if (first >= '6' && first <= '9') {
        static constexpr int kBits[] = {0x80, 0x400, 0x1000, 0x2000};
        return {entry.mid(1), kBits[first - '6']};
    }
    if (first == '1') {
        if (entry.size() > 1 && entry[1] == '0') return {entry.mid(2), 0x4000};
        return {entry.mid(1), 0};
    }
    return {entry, 0};
}

// The names of a comma list, spaces kept. An empty one names nothing but
// takes its number.
QStringList namesOf(Vm& vm, const Value& names) {
    return vm.toString(names).split(',');
}

// A function to stand where the table has none: it answers undefined.
Object* functionAt(Vm& vm, Object* table, double category, double index) {
    Object* f = nativeFunction(vm, table, category, index).asObject();
    return f && f->isFunction() ? f : vm.newFunction(nothing);
}

// The number of the first name of ASSetNative's list: 0 unless given.
double firstIndex(Vm& vm, std::vector<Value>& args) {
    double first = args.size() > 3 ? vm.toNumber(args[3]) : 0;
    return std::isfinite(first) ? first : 0;
}

// ASSetNative(object, category, "names", first): method i is
// ASnative(category, first + i).
Value asSetNative(Vm& vm, Object* table, std::vector<Value>& args) {
    Object* o = arg(args, 0).asObject();
    if (!o) return Value();
    double category = vm.toNumber(arg(args, 1));
    double index = firstIndex(vm, args);
    for (const QString& entry : namesOf(vm, arg(args, 2))) {
        vm.spend();
        auto [name, bits] = splitVersion(entry);
        if (entry.isEmpty()) {
            ++index;
            continue;
        }
        Object* f = functionAt(vm, table, category, index++);
        // A property the object has takes the function and keeps its flags.
        if (Property* p = o->find(vm.key(name)))
            p->value = f;
        else
            vm.define(o, name, f, bits);
    }
    return Value();
}

// ASSetNativeAccessor(object, category, "names", first): property i reads
// through ASnative(category, first + 2i) and writes through the one after.
// A property the object has is replaced where it stands.
Value asSetNativeAccessor(Vm& vm, Object* table, std::vector<Value>& args) {
    Object* o = arg(args, 0).asObject();
    if (!o) return Value();
    double category = vm.toNumber(arg(args, 1));
    double index = firstIndex(vm, args);
    for (const QString& entry : namesOf(vm, arg(args, 2))) {
        vm.spend();
        if (entry.isEmpty()) {
            index += 2;
            continue;
        }
        auto [name, bits] = splitVersion(entry);
        // Both first: finding them may run script, which may change `o`.
        Object* getter = functionAt(vm, table, category, index);
        Object* setter = functionAt(vm, table, category, index + 1);
        QString k = vm.key(name);
        Property* p = o->find(k);
        if (!p) p = &o->add(k, name);
        p->getter = getter;
        p->setter = setter;
        p->flags = bits;
        index += 2;
    }
    return Value();
}
}  // namespace

// ASnative, ASSetNative and ASSetNativeAccessor share one table, held by each of them: a movie that
// replaces or deletes one leaves the others as they were.
void installAsNative(Vm& vm) {
    Object* table = vm.newObject(nullptr);
    table->hidden.resize(kSlots);
    table->hidden[kMath] = vm.get(vm.global(), "Math");
    table->hidden[kDate] = vm.dateProto;
    // Whether the script function calling it was called by `new`.
    table->hidden[kAsNew] = vm.newFunction(
        [](Vm& vm, const Value&, std::vector<Value>&) { return Value(vm.constructing()); });
    table->hidden[kXmlTokens] = vm.newFunction(XmlTokenizer::call);
    auto holding = [&](NativeFunction f) {
        Object* made = vm.newFunction(std::move(f));
        made->hidden.push_back(table);
        return made;
    };
    vm.define(
        vm.global(), "ASnative", holding([table](Vm& vm, const Value&, std::vector<Value>& args) {
            return nativeFunction(vm, table, vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1)));
        }));
    vm.define(vm.global(), "ASSetNative",
              holding([table](Vm& vm, const Value&, std::vector<Value>& args) {
                  return asSetNative(vm, table, args);
              }));
    vm.define(vm.global(), "ASSetNativeAccessor",
              holding([table](Vm& vm, const Value&, std::vector<Value>& args) {
                  return asSetNativeAccessor(vm, table, args);
              }));
}

}  // namespace swf::avm1
