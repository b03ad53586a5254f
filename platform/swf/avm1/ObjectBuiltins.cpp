#include <QStringList>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClassAliases.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// ASSetPropFlags(object, names, set, clear): names is a comma list, an array
// or null for every property.
Value setPropFlags(Vm& vm, const Value&, std::vector<Value>& args) {
    Object* o = arg(args, 0).asObject();
    if (!o) return Value();
    int set = vm.toInt32(arg(args, 2)), clear = vm.toInt32(arg(args, 3));
    auto apply = [&](Property& p) { p.flags = (p.flags & ~clear) | set; };
    auto applyProto = [&] {
        if (o->protoOwn && o->protoSet) o->protoFlags = (o->protoFlags & ~clear) | set;
    };
    Value names = arg(args, 1);
    if (names.isNull()) {
        applyProto();
        for (Property& p : o->properties()) apply(p);
        return Value();
    }
    QStringList list;
    if (Object* a = names.asObject(); a && a->isArrayLike()) {
        for (const Value& v : vm.arrayValues(a)) list << vm.toString(v);
    } else {
        list = vm.toString(names).split(',');
    }
    for (const QString& name : list) {
        if (vm.key(name) == "__proto__") applyProto();
        if (Property* p = o->find(vm.key(name))) apply(*p);
    }
    return Value();
}

Value addProperty(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    QString name = vm.toString(arg(args, 0));
    Object* getter = arg(args, 1).asObject();
    Value setterValue = arg(args, 2);
    if (!o || name.isEmpty() || !getter || !getter->isFunction()) return false;
    Object* setter = setterValue.asObject();
    if (!setterValue.isNull() && !(setter && setter->isFunction())) return false;
    QString k = vm.key(name);
    Property* p = o->find(k);
    if (!p) p = &o->add(k, name);
    p->getter = getter;
    p->setter = setter;
    // The value stays beneath: Array's methods still read it.
    return true;
}

// call and apply run on the global object when given no `this`.
Value functionCall(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value thisArg = arg(args, 0);
    std::vector<Value> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    return vm.call(self, thisArg.isVoid() ? Value(vm.global()) : thisArg, std::move(rest));
}

Value functionApply(Vm& vm, const Value& self, std::vector<Value>& args) {
    std::vector<Value> list;
    if (Object* a = arg(args, 1).asObject()) {
        double n = vm.toNumber(vm.get(a, "length"));
        size_t count = std::isfinite(n) && n > 0 ? size_t(std::min(n, 65535.0)) : 0;
        for (size_t i = 0; i < count; ++i) list.push_back(vm.get(a, QString::number(i)));
    }
    Value thisArg = arg(args, 0);
    return vm.call(self, thisArg.isVoid() ? Value(vm.global()) : thisArg, std::move(list));
}
}  // namespace

void installObjectAndFunction(Vm& vm) {
    vm.objectProto = vm.newObject(nullptr);
    vm.functionProto = vm.newObject(vm.objectProto);
    vm.setGlobal(vm.newObject(nullptr));  // bare: not even Object's methods
    Object* op = vm.objectProto;

    auto objectCall = [](Vm& vm, const Value&, std::vector<Value>& args) -> Value {
        Object* o = vm.toObject(arg(args, 0));
        return o ? o : vm.newObject();
    };
    auto objectConstruct = [](Vm& vm, const Value& self, std::vector<Value>& args) -> Value {
        if (Object* o = vm.toObject(arg(args, 0))) return o;
        return self;
    };
    vm.objectCtor = makeClass(vm, "Object", op, objectCall, objectConstruct);
    vm.defineMethod(op, "toString", [](Vm&, const Value& self, std::vector<Value>&) -> Value {
        Object* o = self.asObject();
        return o && o->isFunction() ? "[type Function]" : "[object Object]";
    });
    vm.defineMethod(op, "valueOf",
                    [](Vm&, const Value& self, std::vector<Value>&) -> Value { return self; });
    vm.defineMethod(op, "hasOwnProperty", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        return Value(o && vm.hasOwn(o, vm.toString(arg(args, 0))));
    });
    vm.defineMethod(op, "isPropertyEnumerable",
                    [](Vm& vm, const Value& self, std::vector<Value>& args) {
                        Object* o = self.asObject();
                        Property* p = o ? o->find(vm.key(vm.toString(arg(args, 0)))) : nullptr;
                        return Value(p && !(p->flags & kDontEnum));
                    });
    vm.defineMethod(op, "isPrototypeOf", [](Vm&, const Value& self, std::vector<Value>& args) {
        Object* o = arg(args, 0).asObject();
        for (Object* p = o ? o->proto : nullptr; p; p = p->proto)
            if (p == self.asObject()) return Value(true);
        return Value(false);
    });
    vm.defineMethod(op, "addProperty", addProperty);
    vm.defineMethod(op, "watch", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        Object* f = arg(args, 1).asObject();
        if (!o || !f || !f->isFunction()) return Value(false);
        o->watchers.insert(vm.key(vm.toString(arg(args, 0))), f);
        return Value(true);
    });
    vm.defineMethod(op, "unwatch", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        return Value(o && o->watchers.remove(vm.key(vm.toString(arg(args, 0)))) > 0);
    });
    // Movies before version 6 do not see these.
    for (const char* since6 : {"hasOwnProperty", "isPropertyEnumerable", "isPrototypeOf",
                               "addProperty", "watch", "unwatch"})
        op->find(vm.key(since6))->flags |= kSinceVersion6;
    // Without a host no sprite takes the class, but the name still names
    // it for the AMF0 writer.
    vm.defineMethod(vm.objectCtor, "registerClass",
                    [](Vm& vm, const Value&, std::vector<Value>& args) {
                        if (args.size() >= 2)
                            ClassAliases::record(vm, vm.toString(args[0]), args[1].asObject());
                        return Value(false);
                    });

    Object* fp = vm.functionProto;
    auto functionCtor = [](Vm& vm, const Value&, std::vector<Value>&) -> Value {
        return vm.newObject();
    };
    // `new Function()` gives the object `new` made, a plain one.
    auto functionConstruct = [](Vm&, const Value& self, std::vector<Value>&) { return self; };
    makeClass(vm, "Function", fp, functionCtor, functionConstruct);
    vm.defineMethod(fp, "call", functionCall);
    vm.defineMethod(fp, "apply", functionApply);
    vm.defineMethod(vm.global(), "ASSetPropFlags", setPropFlags);
    // The built-ins themselves hide from for..in.
    for (Property& p : op->properties()) p.flags |= kDontEnum;
}

}  // namespace swf::avm1
