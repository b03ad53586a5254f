#include <QStringList>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
QString thisString(Vm& vm, const Value& self) {
    if (Object* o = self.asObject(); o && o->kind == ObjectKind::String)
        return vm.toString(o->primitive);
    return vm.toString(self);
}

qsizetype toIndex(Vm& vm, const Value& v) {
    double n = vm.toNumber(v);
    if (std::isnan(n)) return 0;
    return qsizetype(std::clamp(std::trunc(n), -1e9, 1e9));
}

using Method = Value (*)(Vm&, const QString&, std::vector<Value>&);

Value charAt(Vm& vm, const QString& s, std::vector<Value>& args) {
    qsizetype i = toIndex(vm, arg(args, 0));
    return i >= 0 && i < s.size() ? QString(s[i]) : QString();
}
Value charCodeAt(Vm& vm, const QString& s, std::vector<Value>& args) {
    qsizetype i = toIndex(vm, arg(args, 0));
    return i >= 0 && i < s.size() ? Value(double(s[i].unicode())) : Value(NAN);
}
Value indexOf(Vm& vm, const QString& s, std::vector<Value>& args) {
    qsizetype from = args.size() > 1 ? std::max<qsizetype>(0, toIndex(vm, args[1])) : 0;
    if (from > s.size()) return -1.0;
    return double(s.indexOf(vm.toString(arg(args, 0)), from));
}
Value lastIndexOf(Vm& vm, const QString& s, std::vector<Value>& args) {
    qsizetype from = args.size() > 1 ? toIndex(vm, args[1]) : s.size();
    if (from < 0) return -1.0;
    return double(s.lastIndexOf(vm.toString(arg(args, 0)), std::min(from, s.size())));
}
Value slice(Vm& vm, const QString& s, std::vector<Value>& args) {
    auto at = [&](const Value& v, qsizetype fallback) {
        if (v.isUndefined()) return fallback;
        qsizetype i = toIndex(vm, v);
        if (i < 0) i += s.size();
        return std::clamp<qsizetype>(i, 0, s.size());
    };
    qsizetype from = at(arg(args, 0), 0), to = at(arg(args, 1), s.size());
    return to > from ? s.mid(from, to - from) : QString();
}
Value substr(Vm& vm, const QString& s, std::vector<Value>& args) {
    qsizetype from = toIndex(vm, arg(args, 0));
    if (from < 0) from = std::max<qsizetype>(0, from + s.size());
    from = std::min(from, s.size());
    qsizetype n = s.size() - from;
    if (args.size() > 1 && !args[1].isUndefined()) {
        n = toIndex(vm, args[1]);
        if (n < 0) n = std::max<qsizetype>(0, s.size() - from + n);
    }
    return s.mid(from, n);
}
Value substring(Vm& vm, const QString& s, std::vector<Value>& args) {
    qsizetype from = std::clamp<qsizetype>(toIndex(vm, arg(args, 0)), 0, s.size());
    qsizetype to = args.size() > 1 && !args[1].isUndefined()
                       ? std::clamp<qsizetype>(toIndex(vm, args[1]), 0, s.size())
                       : s.size();
    if (to < from) std::swap(from, to);
    return s.mid(from, to - from);
}
Value split(Vm& vm, const QString& s, std::vector<Value>& args) {
    std::vector<Value> parts;
    Value sep = arg(args, 0);
    if (sep.isUndefined()) {
        parts.push_back(s);
    } else {
        QString d = vm.toString(sep);
        if (d.isEmpty()) {
            for (QChar c : s) parts.push_back(QString(c));
        } else if (!s.isEmpty() || vm.version() < 6) {
            for (const QString& p : s.split(d)) parts.push_back(p);
        }
    }
    if (args.size() > 1 && !args[1].isUndefined()) {
        double limit = vm.toNumber(args[1]);
        if (limit >= 0 && limit < double(parts.size())) parts.resize(size_t(limit));
    }
    return vm.newArray(std::move(parts));
}
Value concat(Vm& vm, const QString& s, std::vector<Value>& args) {
    QString out = s;
    for (const Value& v : args) out = vm.checkedString(out + vm.toString(v));
    return out;
}
Value lower(Vm&, const QString& s, std::vector<Value>&) {
    return s.toLower();
}
Value upper(Vm&, const QString& s, std::vector<Value>&) {
    return s.toUpper();
}
Value self(Vm&, const QString& s, std::vector<Value>&) {
    return s;
}
}  // namespace

void installString(Vm& vm) {
    vm.stringProto = vm.newObject(vm.objectProto);
    auto call = [](Vm& vm, const Value&, std::vector<Value>& args) -> Value {
        return args.empty() ? QString() : vm.toString(args[0]);
    };
    auto construct = [](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
        Object* o = self.asObject();
        o->kind = ObjectKind::String;
        o->primitive = args.empty() ? QString() : vm.toString(args[0]);
        return self;
    };
    Object* ctor = makeClass(vm, "String", vm.stringProto, call, construct);
    vm.defineMethod(ctor, "fromCharCode", [](Vm& vm, const Value&, std::vector<Value>& args) {
        QString out;
        for (const Value& v : args) out += QChar(char16_t(uint16_t(vm.toInt32(v))));
        return Value(out);
    });
    const std::pair<const char*, Method> methods[] = {
        {"charAt", charAt},       {"charCodeAt", charCodeAt},
        {"indexOf", indexOf},     {"lastIndexOf", lastIndexOf},
        {"slice", slice},         {"substr", substr},
        {"substring", substring}, {"split", split},
        {"concat", concat},       {"toLowerCase", lower},
        {"toUpperCase", upper},   {"toString", self},
        {"valueOf", self}};
    for (const auto& entry : methods) {
        Method method = entry.second;
        vm.defineMethod(vm.stringProto, entry.first,
                        [method](Vm& vm, const Value& self, std::vector<Value>& args) {
                            return method(vm, thisString(vm, self), args);
                        });
    }
}

}  // namespace swf::avm1
