#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/ScriptMethods.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Nested data deeper than this is not stored: it ends cycles as well.
constexpr int kMaxDepth = 64;
constexpr qint64 kMaxFileSize = 1 << 20;

// The file a name is kept in, under the host's storage folder; nothing for
// a name the reference refuses or one that could leave the folder. Names
// may have folders ("game/scores"), never empty, "." or ".." steps.
std::optional<QString> fileFor(Vm& vm, const QString& name) {
    static const QRegularExpression allowed("^[A-Za-z0-9_\\-./]{1,200}$");
    QString folder = vm.host() ? vm.host()->storageFolder() : QString();
    if (folder.isEmpty() || !allowed.match(name).hasMatch()) return std::nullopt;
    for (const QString& step : name.split('/'))
        if (step.isEmpty() || step == "." || step == "..") return std::nullopt;
    return QDir(folder).filePath(name + ".json");
}

// A name the reference refuses: empty, a character it forbids, an empty
// step or a ".." step with more after it.
bool validName(const QString& name) {
    static const QRegularExpression refused("[~%&\\\\;:\"',<>?# ]|//|(^|/)\\.\\./");
    return !name.isEmpty() && !name.contains(refused);
}

// Leading "/" and "./" steps name the same object as the name without them.
QString canonicalName(QString name) {
    for (;;) {
        if (name.startsWith('/'))
            name.remove(0, 1);
        else if (name.startsWith("./"))
            name.remove(0, 2);
        else
            return name;
    }
}

QJsonValue toJson(Vm& vm, const Value& v, int depth) {
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return std::isfinite(v.asNumber()) ? QJsonValue(v.asNumber()) : QJsonValue();
    if (v.isString()) return v.asString();
    Object* o = v.asObject();
    if (!o || o->isFunction() || depth >= kMaxDepth) return QJsonValue();
    if (o->kind == ObjectKind::Array) {
        QJsonArray a;
        for (const Value& e : Vm::ownElements(o)) a.append(toJson(vm, e, depth + 1));
        return QJsonObject{{"array", a}};
    }
    QJsonObject fields;
    for (const Property& p : o->properties())
        if (!(p.flags & kDontEnum) && !p.getter)
            fields.insert(p.name, toJson(vm, p.value, depth + 1));
    return QJsonObject{{"object", fields}};
}

Value fromJson(Vm& vm, const QJsonValue& j, int depth) {
    if (j.isBool()) return j.toBool();
    if (j.isDouble()) return j.toDouble();
    if (j.isString()) return vm.checkedString(j.toString());
    if (!j.isObject() || depth >= kMaxDepth) return Null{};
    QJsonObject o = j.toObject();
    if (o.contains("array")) {
        std::vector<Value> elements;
        for (const QJsonValue& e : o.value("array").toArray())
            elements.push_back(fromJson(vm, e, depth + 1));
        return vm.newArray(std::move(elements));
    }
    Object* made = vm.newObject();
    QJsonObject fields = o.value("object").toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        vm.set(made, it.key(), fromJson(vm, it.value(), depth + 1));
    return made;
}

Object* readData(Vm& vm, const QString& name) {
    std::optional<QString> path = fileFor(vm, name);
    QFile f(path.value_or(QString()));
    if (path && f.size() <= kMaxFileSize && f.open(QIODevice::ReadOnly)) {
        Value v = fromJson(vm, QJsonDocument::fromJson(f.readAll()).object(), 0);
        if (Object* o = v.asObject(); o && o->kind != ObjectKind::Array) return o;
    }
    return vm.newObject();
}

QByteArray serialized(Vm& vm, const Value& self) {
    QJsonValue data = toJson(vm, vm.get(self, "data"), 0);
    return QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
}

Value flush(Vm& vm, const Value& self, std::vector<Value>&) {
    std::optional<QString> path = fileFor(vm, vm.toString(vm.get(self, "_name")));
    if (!self.asObject() || !path) return false;
    QByteArray bytes = serialized(vm, self);
    QSaveFile f(*path);
    bool ok = QDir().mkpath(QFileInfo(*path).absolutePath()) && bytes.size() <= kMaxFileSize &&
              f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    return ok;
}

Value clear(Vm& vm, const Value& self, std::vector<Value>&) {
    if (!self.asObject()) return Value();
    vm.set(self, "data", vm.newObject());
    if (std::optional<QString> path = fileFor(vm, vm.toString(vm.get(self, "_name"))))
        QFile::remove(*path);
    return Value();
}

// One object per name for the whole run, kept on the class itself.
Value getLocal(Vm& vm, const Value& self, std::vector<Value>& args) {
    QString given = vm.toString(arg(args, 0));
    Object* cache = vm.get(self, "_instances").asObject();
    if (!validName(given) || !cache) return Null{};
    QString name = canonicalName(given);
    if (Object* known = vm.get(cache, name).asObject()) return known;
    Value proto = vm.get(self, "prototype");
    Object* so = vm.newObject(proto.asObject() ? proto.asObject() : vm.objectProto);
    vm.define(so, "_name", name);
    vm.set(so, "data", readData(vm, name));
    vm.define(cache, name, so);
    return so;
}
}  // namespace

// Local shared objects, kept as small JSON files under the program's own
// per-user folder (the host's storage folder). Without one they live for
// the run only.
void installSharedObject(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    auto none = [](Vm&, const Value&, std::vector<Value>&) { return Value(); };
    Object* ctor = makeClass(vm, "SharedObject", proto, none, none);
    vm.define(ctor, "_instances", vm.newObject());
    vm.defineMethod(ctor, "getLocal", getLocal);
    vm.defineMethod(ctor, "getRemote",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(Null{}); });
    vm.defineMethod(proto, "flush", flush);
    vm.defineMethod(proto, "clear", clear);
    vm.defineMethod(proto, "getSize", [](Vm& vm, const Value& self, std::vector<Value>&) {
        return Value(double(serialized(vm, self).size()));
    });
    vm.defineMethod(proto, "close", none);
    // What the browser's page allows of remote shared objects: offline
    // there is no page to ask.
    Object* usage = vm.newFunction(none, none);
    vm.define(vm.global(), "RemoteLSOUsage", usage);
    asScriptMethods(vm, vm.global(), {"RemoteLSOUsage"});
    vm.defineMethod(usage, "getURLPageSupport", none);
    vm.defineMethod(proto, "connect",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(false); });
}

}  // namespace swf::avm1
