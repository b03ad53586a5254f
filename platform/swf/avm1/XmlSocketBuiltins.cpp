#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/SocketPeer.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Messages end in a zero byte; what the peer sends past the last one waits
// for the rest. A peer that sends more than this without ending a message
// is hung up on.
constexpr qsizetype kMaxPendingBytes = 16 << 20;
// How often an open connection is looked at, in movie milliseconds.
constexpr double kPollInterval = 10;

// An open connection, kept on the object that connected (any object may:
// the methods work on whatever they are called on).
struct SocketState : HostData {
    std::unique_ptr<SocketPeer> peer;
    QByteArray pending;
    int pollTimer = 0;
    void references(std::vector<Object*>&) const override {}
};

SocketState* stateOf(Object* o) {
    return o ? dynamic_cast<SocketState*>(o->hostData.get()) : nullptr;
}

void callHandler(Vm& vm, Object* self, const QString& name, std::vector<Value> args) {
    try {
        vm.callMethod(self, name, std::move(args));
    } catch (const ScriptThrow& t) {
        vm.reportUncaught(t.value);
    }
}

// The movie's end goes; what was on its way is dropped.
void shut(Vm& vm, SocketState& s) {
    if (s.pollTimer) vm.removeTimer(s.pollTimer);
    s.pollTimer = 0;
    if (s.peer) s.peer->close();
    s.peer.reset();
    s.pending.clear();
}

// Hands each whole message to onData, stopping when a handler closes the
// connection; then, once the peer has hung up, onClose.
void poll(Vm& vm, Object* self) {
    SocketState* s = stateOf(self);
    if (!s || !s->peer) return;
    s->pending += s->peer->take();
    const bool hungUp = s->peer->hungUp();
    while ((s = stateOf(self)) && s->peer) {
        const qsizetype end = s->pending.indexOf('\0');
        if (end < 0) break;
        QString message = vm.checkedString(QString::fromUtf8(s->pending.left(end)));
        s->pending.remove(0, end + 1);
        callHandler(vm, self, "onData", {message});
    }
    s = stateOf(self);
    if (!s || !s->peer || (!hungUp && s->pending.size() <= kMaxPendingBytes)) return;
    shut(vm, *s);
    callHandler(vm, self, "onClose", {});
}

// The connection is opened on a later frame, where the answer comes too,
// as onConnect(true) or, refused or with no peer at all, onConnect(false).
Value connect(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o || (o->hostData && !stateOf(o))) return false;
    QString host = arg(args, 0).isVoid() ? QString() : vm.toString(arg(args, 0));
    int port = vm.toInt32(arg(args, 1));
    if (SocketState* s = stateOf(o)) shut(vm, *s);
    Vm::Timer t{};
    t.self = o;
    t.function = vm.newFunction([host, port](Vm& vm, const Value& self, std::vector<Value>&) {
        Object* o = self.asObject();
        if (!o || (o->hostData && !stateOf(o))) return Value();
        std::unique_ptr<SocketPeer> peer = vm.host() ? vm.host()->openSocket(host, port) : nullptr;
        if (!peer) {
            callHandler(vm, o, "onConnect", {false});
            return Value();
        }
        auto state = std::make_unique<SocketState>();
        state->peer = std::move(peer);
        Vm::Timer p{};
        p.self = o;
        p.function = vm.newFunction([](Vm& vm, const Value& self, std::vector<Value>&) {
            poll(vm, self.asObject());
            return Value();
        });
        p.interval = kPollInterval;
        p.due = vm.clock();
        p.repeat = true;
        state->pollTimer = vm.addTimer(std::move(p));
        o->hostData = std::move(state);
        callHandler(vm, o, "onConnect", {true});
        return Value();
    });
    t.due = vm.clock();
    vm.addTimer(std::move(t));
    return true;
}

// Sends the text of what it is given, ended by a zero byte.
Value send(Vm& vm, const Value& self, std::vector<Value>& args) {
    SocketState* s = stateOf(self.asObject());
    if (!s || !s->peer || args.empty()) return Value();
    s->peer->receive(vm.toString(args[0]).toUtf8() + '\0');
    return Value();
}

// The movie's own close is not reported back to it.
Value close(Vm& vm, const Value& self, std::vector<Value>&) {
    if (SocketState* s = stateOf(self.asObject())) shut(vm, *s);
    return Value();
}

Value onData(Vm& vm, const Value& self, std::vector<Value>& args) {
    Value xml = vm.construct(vm.get(vm.global(), "XML"), {arg(args, 0)});
    vm.callMethod(self, "onXML", {xml});
    return Value();
}

}  // namespace

void installXmlSocket(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    // Each socket holds the milliseconds a connect may take, listed.
    auto init = [](Vm& vm, const Value& self, std::vector<Value>&) {
        if (Object* o = self.asObject()) vm.define(o, "timeout", 20000.0, 0);
        return Value();
    };
    makeClass(vm, "XMLSocket", proto, init, init);
    vm.defineMethod(proto, "connect", connect);
    vm.defineMethod(proto, "send", send);
    vm.defineMethod(proto, "close", close);
    vm.defineMethod(proto, "onData", onData);
}

}  // namespace swf::avm1
