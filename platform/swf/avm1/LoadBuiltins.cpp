#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/FormEncoding.h"
#include "platform/swf/avm1/ScriptMethods.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Sets the loaded counters, then hands the text (undefined when the load
// failed) to onData, on the frame the load completes.
Value completeLoad(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (!arg(args, 1).isUndefined()) {
        vm.define(self.asObject(), "_bytesLoaded", arg(args, 1));
        vm.define(self.asObject(), "_bytesTotal", arg(args, 1));
    }
    vm.callMethod(self, "onData", {arg(args, 0)});
    return Value();
}

Value completeVariables(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (!arg(args, 0).isUndefined()) decodeVariables(vm, self.asObject(), vm.toString(args[0]));
    return Value();
}

std::optional<QByteArray> readBeside(Vm& vm, const QString& url) {
    return vm.host() ? vm.host()->readFile(url) : std::nullopt;
}

void later(Vm& vm, Object* target, NativeFunction done, const QString& url) {
    std::optional<QByteArray> bytes = readBeside(vm, url);
    std::vector<Value> args{Value(), Value()};
    if (bytes) {
        Object* system = vm.get(vm.global(), "System").asObject();
        bool codepage = system && vm.toBool(vm.get(system, "useCodepage"));
        args[0] = vm.checkedString(codepage ? FormEncoding::codepageText(*bytes)
                                            : FormEncoding::fileText(*bytes, vm.version()));
        args[1] = double(bytes->size());
    }
    Vm::Timer t{};
    t.function = vm.newFunction(std::move(done));
    t.self = target;
    t.args = std::move(args);
    t.due = vm.clock();
    vm.addTimer(std::move(t));
}

// load(url) of LoadVars and XML: true once the request is made, the result
// following on a later frame.
bool startLoad(Vm& vm, Object* target, const Value& url) {
    if (!target || url.isVoid()) return false;
    vm.set(target, "loaded", false);
    vm.define(target, "_bytesLoaded", 0);
    vm.define(target, "_bytesTotal", Value());
    later(vm, target, completeLoad, vm.toString(url));
    return true;
}

Value load(Vm& vm, const Value& self, std::vector<Value>& args) {
    return startLoad(vm, self.asObject(), arg(args, 0));
}

Value sendAndLoad(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (!self.asObject()) return false;
    return startLoad(vm, arg(args, 1).asObject(), arg(args, 0));
}

Value bytesLoaded(Vm& vm, const Value& self, std::vector<Value>&) {
    return vm.get(self, "_bytesLoaded");
}

Value bytesTotal(Vm& vm, const Value& self, std::vector<Value>&) {
    return vm.get(self, "_bytesTotal");
}

// Newest first, as for..in lists them.
Value varsToString(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    if (!o) return Value();
    QStringList pairs;
    for (const QString& name : vm.enumerableNames(o)) {
        if (!vm.hasOwn(o, name)) continue;
        pairs << FormEncoding::encode(name, vm.version()) + '=' +
                     FormEncoding::encode(vm.toString(vm.get(o, name)), vm.version());
    }
    return vm.checkedString(pairs.join('&'));
}

Value varsOnData(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value src = arg(args, 0);
    if (src.isUndefined()) {
        vm.callMethod(self, "onLoad", {false});
        return Value();
    }
    decodeVariables(vm, self.asObject(), vm.toString(src));
    vm.set(self, "loaded", true);
    vm.callMethod(self, "onLoad", {true});
    return Value();
}

void defineLoadMethods(Vm& vm, Object* proto) {
    vm.defineMethod(proto, "load", load);
    vm.defineMethod(proto, "sendAndLoad", sendAndLoad);
    // Nothing leaves the program: a send opens no page.
    vm.defineMethod(proto, "send", [](Vm&, const Value& self, std::vector<Value>& args) {
        return Value(self.asObject() && !arg(args, 0).isVoid());
    });
    vm.defineMethod(proto, "getBytesLoaded", bytesLoaded);
    vm.defineMethod(proto, "getBytesTotal", bytesTotal);
    vm.defineMethod(proto, "addRequestHeader", nothing);
}
}  // namespace

void decodeVariables(Vm& vm, Object* target, const QString& text) {
    if (!target) return;
    for (const QString& pair : text.split('&', Qt::SkipEmptyParts)) {
        QString name = FormEncoding::decode(pair.section('=', 0, 0), vm.version());
        QString value = FormEncoding::decode(pair.section('=', 1), vm.version());
        vm.set(target, name, value);
    }
}

void loadVariables(Vm& vm, const QString& url, Object* target) {
    if (target) later(vm, target, completeVariables, url);
}

void installLoaders(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    makeClass(vm, "LoadVars", proto, nothing, nothing)->nativeInstances = true;
    defineLoadMethods(vm, proto);
    vm.defineMethod(proto, "decode", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        decodeVariables(vm, self.asObject(), vm.toString(arg(args, 0)));
        return Value();
    });
    vm.defineMethod(proto, "toString", varsToString);
    vm.defineMethod(proto, "onData", varsOnData);
    vm.defineMethod(proto, "onLoad", nothing);
    vm.define(proto, "contentType", "application/x-www-form-urlencoded");
    Object* xml = vm.get(vm.global(), "XML").asObject();
    if (Object* xmlProto = xml ? vm.get(xml, "prototype").asObject() : nullptr) {
        defineLoadMethods(vm, xmlProto);
        // With the loading methods in, XML's members are listed in the
        // reference's order; its event handlers and counters are script.
        listMembers(vm, xmlProto,
                    {"createElement", "createTextNode", "parseXML", "load", "send", "sendAndLoad",
                     "onLoad", "onData", "getBytesLoaded", "getBytesTotal", "addRequestHeader",
                     "contentType", "docTypeDecl", "ignoreWhite", "loaded", "status", "xmlDecl"});
        asScriptMethods(
            vm, xmlProto,
            {"onLoad", "onData", "getBytesLoaded", "getBytesTotal", "addRequestHeader"});
    }
    // Headers for every request the movie makes; none leaves the program,
    // so there is nothing to add them to.
    vm.defineMethod(vm.global(), "addRequestHeader", nothing);
    vm.defineMethod(vm.global(), "clearRequestHeaders", nothing);
    // The player's cache of signed libraries; this one caches nothing.
    vm.defineMethod(vm.global(), "AssetCache", nothing);
    asScriptMethods(vm, vm.global(), {"addRequestHeader", "clearRequestHeaders", "AssetCache"});
    vm.defineMethod(vm.clipProto, "loadVariables",
                    [](Vm& vm, const Value& self, std::vector<Value>& args) {
                        loadVariables(vm, vm.toString(arg(args, 0)), self.asObject());
                        return Value();
                    });
}

}  // namespace swf::avm1
