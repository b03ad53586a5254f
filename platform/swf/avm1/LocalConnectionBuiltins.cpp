#include <algorithm>

#include "platform/swf/avm1/Amf0Reader.h"
#include "platform/swf/avm1/Amf0Writer.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// The reference refuses a message whose arguments take more than this.
constexpr qsizetype kMaxMessage = 40 * 1024;
// Connected names. Each receiver is held until it closes: one that script
// no longer refers to still hears its messages.
constexpr size_t kMaxConnections = 1024;
// Messages waiting for their frame; past these send() refuses, so a loop of
// sends cannot fill memory.
constexpr double kMaxWaiting = 256;

// The table keeps the number of messages on their way.
double waiting(const Object* table) {
    return !table->hidden.empty() && table->hidden[0].isNumber() ? table->hidden[0].asNumber() : 0;
}
void setWaiting(Object* table, double n) {
    if (table->hidden.empty()) table->hidden.resize(1);
    table->hidden[0] = std::max(0.0, n);
}

// What an instance holds out of script's reach: the world's table of
// connected names (a plain object, name to receiver) and its own name.
enum Slot : size_t { kTable, kName, kSlots };

Object* tableOf(const Value& self) {
    Object* o = self.asObject();
    return o && o->hidden.size() == kSlots ? o->hidden[kTable].asObject() : nullptr;
}

// Names starting with an underscore are the machine's own; the others
// belong to the movie's domain. Either way case does not count.
QString keyFor(const QString& name) {
    QString lower = name.toLower();
    if (lower.startsWith('_') || lower.contains(':')) return lower;
    return QStringLiteral("localhost:") + lower;
}

Value connect(Vm&, const Value& self, std::vector<Value>& args) {
    Object* table = tableOf(self);
    Value name = arg(args, 0);
    if (!table || !name.isString() || name.asString().isEmpty() || name.asString().contains(':'))
        return false;
    Object* o = self.asObject();
    if (!o->hidden[kName].isUndefined()) return false;  // already listening
    QString key = keyFor(name.asString());
    if (table->find(key) || table->properties().size() >= kMaxConnections) return false;
    table->add(key, key).value = o;
    o->hidden[kName] = key;
    return true;
}

Value close(Vm&, const Value& self, std::vector<Value>&) {
    Object* table = tableOf(self);
    if (!table) return Value();
    Object* o = self.asObject();
    if (o->hidden[kName].isString()) table->remove(o->hidden[kName].asString());
    o->hidden[kName] = Value();
    return Value();
}

// Delivered on a later frame: the sender hears whether anyone listens on
// the name, then the receiver's method runs with the arguments read back.
Value deliver(Vm& vm, const Value& sender, std::vector<Value>& args) {
    Object* table = arg(args, 0).asObject();
    QString key = vm.toString(arg(args, 1));
    QString method = vm.toString(arg(args, 2));
    QByteArray message = vm.toString(arg(args, 3)).toLatin1();
    const int count = vm.toInt32(arg(args, 4));
    const bool heardWhenSent = vm.toBool(arg(args, 5));
    if (table) setWaiting(table, waiting(table) - 1);
    // Nobody listening when it was sent: a listener that connects before
    // the frame ends does not get it.
    const Property* found = table && heardWhenSent ? table->find(key) : nullptr;
    Object* receiver = found ? found->value.asObject() : nullptr;
    Object* status = vm.newObject();
    vm.set(status, "level", receiver ? "status" : "error");
    try {
        vm.callMethod(sender, "onStatus", {status});
    } catch (const ScriptThrow& t) {
        vm.reportUncaught(t.value);
    }
    if (!receiver) return Value();
    try {
        Amf0Reader reader(vm, message, false);
        std::vector<Value> values;
        for (int i = 0; i < count; ++i) values.push_back(reader.read());
        vm.callMethod(receiver, method, std::move(values));
    } catch (const ScriptThrow& t) {
        vm.reportUncaught(t.value);
    }
    return Value();
}

bool reservedMethod(const QString& name) {
    for (const char* own :
         {"send", "connect", "close", "allowDomain", "allowInsecureDomain", "domain"})
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The arguments are written when send() is called and read back when the
// message arrives, so what the receiver gets is what they were then.
Value send(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* table = tableOf(self);
    if (!table || args.size() < 2 || !args[0].isString() || !args[1].isString()) return false;
    const QString method = args[1].asString();
    if (args[0].asString().isEmpty() || method.isEmpty() || reservedMethod(method)) return false;
    Amf0Writer writer(vm, Amf0Writer::Channel::Stored, kMaxMessage);
    for (size_t i = 2; i < args.size(); ++i) writer.writeArgument(args[i]);
    if (writer.overflowed() || waiting(table) >= kMaxWaiting) return false;
    setWaiting(table, waiting(table) + 1);
    Vm::Timer t{};
    t.function = vm.newFunction(deliver);
    t.self = self;
    // The bytes ride as a string of one unit per byte, which the collector
    // need not look into.
    QString key = keyFor(args[0].asString());
    bool listening = table->find(key) != nullptr;
    t.args = {table,    key, method, QString::fromLatin1(writer.bytes()), int(args.size() - 2),
              listening};
    t.interval = 0;
    t.due = vm.clock();
    t.repeat = false;
    vm.addTimer(std::move(t));
    return true;
}
}  // namespace

// Local connections between the movies of this player: a name one
// connection listens on receives what others send to it, in AMF0 as the
// reference carries it. No other player is reached.
void installLocalConnection(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    Object* table = vm.newObject(nullptr);
    auto made = [table](Vm&, const Value& self, std::vector<Value>&) {
        if (Object* o = self.asObject()) o->hidden = {table, Value()};
        return self;
    };
    // Called, not made: a subclass's super() gives the instance its table;
    // other objects stay as they are.
    auto called = [table](Vm&, const Value& self, std::vector<Value>&) {
        Object* o = self.asObject();
        if (o && o->kind == ObjectKind::Plain && o->hidden.empty()) o->hidden = {table, Value()};
        return Value();
    };
    Object* ctor = makeClass(vm, "LocalConnection", proto, called, made);
    ctor->nativeInstances = true;
    // The constructor keeps the table, and with it every receiver.
    ctor->hidden.push_back(table);
    const int flags = kDontEnum | kDontDelete;
    vm.defineMethod(
        proto, "domain", [](Vm&, const Value&, std::vector<Value>&) { return Value("localhost"); },
        flags);
    vm.defineMethod(proto, "connect", connect, flags);
    vm.defineMethod(proto, "close", close, flags);
    vm.defineMethod(proto, "send", send, flags);
}

}  // namespace swf::avm1
