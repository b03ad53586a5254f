#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

#include "platform/swf/avm1/Amf0Reader.h"
#include "platform/swf/avm1/Amf0Writer.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/RemoteLsoUsage.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Nested data deeper than this is not stored: it ends cycles as well.
constexpr int kMaxDepth = 64;
constexpr qint64 kMaxFileSize = 1 << 20;

// The file a name is kept in, under the host's storage folder; nothing for
// a name the reference refuses or one that could leave the folder. Names
// may have folders ("game/scores"), never empty, "." or ".." steps.
std::optional<QString> fileFor(Vm& vm, const QString& name, const char* suffix = ".sol") {
    static const QRegularExpression allowed("^[A-Za-z0-9_\\-./]{1,200}$");
    QString folder = vm.host() ? vm.host()->storageFolder() : QString();
    if (folder.isEmpty() || !allowed.match(name).hasMatch()) return std::nullopt;
    for (const QString& step : name.split('/'))
        if (step.isEmpty() || step == "." || step == "..") return std::nullopt;
    return QDir(folder).filePath(name + suffix);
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

// The data of a shared object file, or null when the file is not one.
// Members whose values cannot be read end the reading.
Object* readSol(Vm& vm, const QByteArray& bytes) {
    Amf0Reader r(vm, bytes, true);
    bool header = r.readU16() == 0x00BF && r.readU32() == uint32_t(bytes.size() - 6) &&
                  r.readU32() == 0x5443534F /* TCSO */;
    r.readU16();
    r.readU32();
    r.readName();
    if (!header || r.readU32() != 0 || r.failed()) return nullptr;  // AMF0 only
    Object* data = vm.newObject();
    while (!r.atEnd() && !r.failed()) {
        QString member = r.readName();
        Value v = r.read();
        r.readU8();
        if (r.failed()) break;
        vm.set(data, member, v);
    }
    return data;
}

// What was stored under the name: the shared object file, else the JSON
// file earlier versions of the program kept, else nothing yet.
Object* readData(Vm& vm, const QString& name) {
    std::optional<QString> sol = fileFor(vm, name);
    if (QFile f(sol.value_or(QString()));
        sol && f.size() <= kMaxFileSize && f.open(QIODevice::ReadOnly))
        if (Object* data = readSol(vm, f.readAll())) return data;
    std::optional<QString> path = fileFor(vm, name, ".json");
    QFile f(path.value_or(QString()));
    if (path && f.size() <= kMaxFileSize && f.open(QIODevice::ReadOnly)) {
        Value v = fromJson(vm, QJsonDocument::fromJson(f.readAll()).object(), 0);
        if (Object* o = v.asObject(); o && o->kind != ObjectKind::Array) return o;
    }
    return vm.newObject();
}

// The reference's shared object file: a header naming the object, then
// each member of its data and the value in AMF0, as getSize counts it.
QByteArray solFile(Vm& vm, const QString& name, const Value& data) {
    Amf0Writer body(vm, Amf0Writer::Channel::Stored, kMaxFileSize);
    body.writeName(name);
    body.writeU32(0);  // AMF0
    if (Object* o = data.asObject()) {
        for (const QString& member : Amf0Writer::memberNames(vm, o)) {
            body.writeName(member);
            body.write(vm.get(o, member));
            body.writeU8(0);
        }
    }
    QByteArray file("\x00\xBF", 2);
    const QByteArray tag("TCSO\x00\x04\x00\x00\x00\x00", 10);
    const auto size = uint32_t(tag.size() + body.bytes().size());
    for (int shift = 24; shift >= 0; shift -= 8) file.append(char(size >> shift));
    return file + tag + body.bytes();
}

Value flush(Vm& vm, const Value& self, std::vector<Value>&) {
    const QString name = vm.toString(vm.get(self, "_name"));
    std::optional<QString> path = fileFor(vm, name);
    if (!self.asObject() || !path) return false;
    QByteArray bytes = solFile(vm, name, vm.get(self, "data"));
    QSaveFile f(*path);
    bool ok = QDir().mkpath(QFileInfo(*path).absolutePath()) && bytes.size() <= kMaxFileSize &&
              f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (ok) QFile::remove(*fileFor(vm, name, ".json"));
    return ok;
}

Value clear(Vm& vm, const Value& self, std::vector<Value>&) {
    if (!self.asObject()) return Value();
    vm.set(self, "data", vm.newObject());
    const QString name = vm.toString(vm.get(self, "_name"));
    for (const char* suffix : {".sol", ".json"})
        if (std::optional<QString> path = fileFor(vm, name, suffix)) QFile::remove(*path);
    return Value();
}

// One object per name for the whole run, kept on the class itself.
Object* instances(Vm& vm) {
    return vm.get(vm.get(vm.global(), "SharedObject"), "_instances").asObject();
}

// As the reference's script does: the object the run has for the first
// `count` arguments (ASnative(2106, find)), else a new one that
// ASnative(2106, find + 2) opens; null when it does not.
Value opened(Vm& vm, const Value& self, std::vector<Value>& args, size_t count, int find) {
    std::vector<Value> given;
    for (size_t i = 0; i < count; ++i) given.push_back(arg(args, i));
    Value known = NativeCalls::call(vm, 2106, find, self, given);
    if (known.isObject()) return known;
    Value proto = vm.get(self, "prototype");
    Object* so = vm.newObject(proto.asObject() ? proto.asObject() : vm.objectProto);
    given.insert(given.begin(), so);
    if (!vm.toBool(NativeCalls::call(vm, 2106, find + 2, self, std::move(given)))) return Null{};
    return so;
}

// getLocal(name, path, secure).
Value getLocal(Vm& vm, const Value& self, std::vector<Value>& args) {
    return opened(vm, self, args, 3, 202);
}

// getRemote(name, uri, persistence, secure): offline, none opens.
Value getRemote(Vm& vm, const Value& self, std::vector<Value>& args) {
    return opened(vm, self, args, 4, 203);
}
}  // namespace

Value sharedObjectFind(Vm& vm, const Value&, std::vector<Value>& args) {
    QString given = vm.toString(arg(args, 0));
    Object* cache = instances(vm);
    // Secure objects are kept apart from the others, and offline none opens.
    if (!validName(given) || !cache || vm.toBool(arg(args, 2))) return Value();
    Value known = vm.get(cache, canonicalName(given));
    return known.isObject() ? known : Value();
}

// Opens `so` for the name; refused for a name the reference refuses and
// for a secure one, which needs a server the offline player never has.
Value sharedObjectOpen(Vm& vm, const Value&, std::vector<Value>& args) {
    Object* so = arg(args, 0).asObject();
    QString given = vm.toString(arg(args, 1));
    Object* cache = instances(vm);
    if (!so || !cache || !validName(given) || vm.toBool(arg(args, 3))) return false;
    QString name = canonicalName(given);
    vm.define(so, "_name", name);
    vm.set(so, "data", readData(vm, name));
    vm.define(cache, name, so);
    return true;
}

// Local shared objects, kept as the reference's shared object files (AMF0)
// under the program's own per-user folder (the host's storage folder).
// Without one they live for the run only.
void installSharedObject(Vm& vm) {
    installRemoteLsoUsage(vm);
    Object* proto = vm.newObject(vm.objectProto);
    auto none = [](Vm&, const Value&, std::vector<Value>&) { return Value(); };
    Object* ctor = makeClass(vm, "SharedObject", proto, none, none);
    vm.define(ctor, "_instances", vm.newObject());
    vm.defineMethod(ctor, "getLocal", getLocal);
    vm.defineMethod(ctor, "getRemote", getRemote);
    // What is kept for a site's pages: its natives know nothing offline.
    vm.defineMethod(ctor, "deleteAll", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        return NativeCalls::call(vm, 2106, 206, self, {arg(args, 0)});
    });
    vm.defineMethod(ctor, "getDiskUsage", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        return NativeCalls::call(vm, 2106, 207, self, {arg(args, 0)});
    });
    vm.defineMethod(proto, "flush", flush);
    vm.defineMethod(proto, "clear", clear);
    vm.defineMethod(proto, "getSize", [](Vm& vm, const Value& self, std::vector<Value>&) {
        if (!self.asObject()) return Value();
        return Value(
            double(solFile(vm, vm.toString(vm.get(self, "_name")), vm.get(self, "data")).size()));
    });
    vm.defineMethod(proto, "close", none);
    vm.defineMethod(proto, "connect",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(false); });
}

}  // namespace swf::avm1
