#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// One connection of an XMLSocket to the peer a test plays.
struct SocketLink : HostData {
    void references(std::vector<Object*>& out) const override { out.push_back(pump); }
    Object* pump = nullptr;  // what the frame's timers call to move the peer on
    std::shared_ptr<const SocketPeer> peer;
    size_t step = 0;
    bool connected = false;
    bool open = true;
    QByteArray sent;     // what the movie sent that the peer has not taken
    QByteArray arrived;  // what came in after the last message's zero byte
};

SocketLink* linkOf(const Value& self) {
    Object* o = self.asObject();
    return o && o->hostData ? dynamic_cast<SocketLink*>(o->hostData.get()) : nullptr;
}

void pumpLater(Vm& vm, const Value& self, Object* pump) {
    Vm::Timer t{};
    t.function = pump;
    t.self = self;
    t.interval = 0;
    t.due = vm.clock();
    t.repeat = false;
    vm.addTimer(std::move(t));
}

// Each message ends with a zero byte; its text goes to onData.
void deliver(Vm& vm, const Value& self, SocketLink& link, const QByteArray& bytes) {
    link.arrived += bytes;
    qsizetype end;
    while (link.open && (end = link.arrived.indexOf('\0')) >= 0) {
        QString message = QString::fromUtf8(link.arrived.left(end));
        link.arrived.remove(0, end + 1);
        vm.callMethod(self, "onData", {message});
    }
}

// Runs the peer's steps until one waits for the movie; a step that waits
// is tried again on the next frame.
bool runStep(Vm& vm, const Value& self, SocketLink& link) {
    const SocketStep& s = (*link.peer)[link.step];
    switch (s.kind) {
        case SocketStep::Kind::Receive:
            if (link.sent.size() < s.bytes.size()) return false;
            link.sent.remove(0, s.bytes.size());
            break;
        case SocketStep::Kind::Send:
            deliver(vm, self, link, s.bytes);
            break;
        case SocketStep::Kind::Disconnect:
            link.open = false;
            vm.callMethod(self, "onClose", {});
            break;
        case SocketStep::Kind::WaitForDisconnect:
            if (link.open) return false;
            break;
    }
    ++link.step;
    return true;
}

Value pump(Vm& vm, const Value& self, std::vector<Value>&) {
    SocketLink* link = linkOf(self);
    if (!link) return Value();
    if (!link->connected) {
        // Without a peer the connect is refused, as the reference reports a
        // refused one: by onConnect(false) on a later frame.
        link->peer = vm.socketPeer();
        link->connected = link->open = link->peer != nullptr;
        vm.callMethod(self, "onConnect", {link->connected});
        if (!(link = linkOf(self))) return Value();
    }
    // The handlers may close the socket or connect it again.
    while ((link = linkOf(self)) && link->open && link->step < link->peer->size())
        if (!runStep(vm, self, *link)) break;
    if (link && link->open && link->step < link->peer->size()) pumpLater(vm, self, link->pump);
    return Value();
}

// The connection is made, or refused, on a later frame.
Value connect(Vm& vm, const Value& self, Object* pump) {
    Object* o = self.asObject();
    if (!o || (o->hostData && !linkOf(self))) return false;
    auto link = std::make_unique<SocketLink>();
    link->pump = pump;
    o->hostData = std::move(link);
    pumpLater(vm, self, pump);
    return true;
}

Value send(Vm& vm, const Value& self, std::vector<Value>& args) {
    SocketLink* link = linkOf(self);
    if (!link || !link->connected || !link->open) return Value();
    link->sent += vm.toString(arg(args, 0)).toUtf8();
    link->sent += '\0';
    return Value();
}

Value close(Vm&, const Value& self, std::vector<Value>&) {
    if (SocketLink* link = linkOf(self)) link->open = false;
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
    makeClass(vm, "XMLSocket", proto, nothing, nothing);
    Object* pumpFunction = vm.newFunction(pump);
    proto->hidden = {pumpFunction};  // kept alive for the links that call it
    vm.defineMethod(proto, "connect",
                    [pumpFunction](Vm& vm, const Value& self, std::vector<Value>&) {
                        return connect(vm, self, pumpFunction);
                    });
    vm.defineMethod(proto, "send", send);
    vm.defineMethod(proto, "close", close);
    vm.defineMethod(proto, "onData", onData);
}

}  // namespace swf::avm1
