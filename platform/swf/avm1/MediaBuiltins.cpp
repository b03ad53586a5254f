#include <utility>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Value constructed(Vm&, const Value& self, std::vector<Value>&) {
    return self;
}

// A trainer has no camera or microphone: get() finds none and the list of
// names is empty, as the reference reports on a machine without them.
void installCaptureDevice(Vm& vm, const char* name, std::initializer_list<const char*> methods) {
    Object* proto = vm.newObject();
    Object* ctor = makeClass(vm, name, proto, nothing, constructed);
    vm.defineMethod(ctor, "get",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(Null{}); });
    vm.define(ctor, "names", vm.newArray());
    for (const char* method : methods) vm.defineMethod(proto, method, nothing);
}

Value status(Vm& vm, const char* level, const char* code) {
    Object* info = vm.newObject();
    vm.set(info, "level", level);
    vm.set(info, "code", code);
    return info;
}

// Whether a NetConnection is connected: kept on the object, out of
// script's reach, and read through the prototype's isConnected.
bool connected(const Value& v) {
    Object* o = v.asObject();
    return o && !o->hidden.empty() && o->hidden[0].isBool() && o->hidden[0].asBool();
}

void setConnected(Object* o, bool on) {
    o->hidden.resize(1);
    o->hidden[0] = on;
}

// Only local playback needs no server: connect(null) succeeds, any address
// fails, since the player reaches no network.
void installNetConnection(Vm& vm) {
    Object* proto = vm.newObject();
    Object* ctor = makeClass(vm, "NetConnection", proto, nothing,
                             [](Vm& vm, const Value& self, std::vector<Value>&) {
                                 // What a remote call's request is sent as.
                                 if (Object* o = self.asObject()) {
                                     setConnected(o, false);
                                     vm.define(o, "contentType", "application/x-fcs", 0);
                                 }
                                 return self;
                             });
    ctor->nativeInstances = true;
    Property& isConnected = proto->add(vm.key("isConnected"), "isConnected");
    isConnected.flags = kDontEnum;
    isConnected.getter = vm.newFunction([](Vm&, const Value& self, std::vector<Value>&) {
        Object* o = self.asObject();
        return o && !o->hidden.empty() ? Value(connected(self)) : Value();
    });
    vm.defineMethod(proto, "connect", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Value where = arg(args, 0);
        bool local = where.isNull() || (where.isString() && where.asString() == "null");
        if (Object* o = self.asObject()) setConnected(o, local);
        callLater(vm, self, "onStatus",
                  {local ? status(vm, "status", "NetConnection.Connect.Success")
                         : status(vm, "error", "NetConnection.Connect.Failed")});
        return Value(local);
    });
    vm.defineMethod(proto, "close", [](Vm&, const Value& self, std::vector<Value>&) {
        if (Object* o = self.asObject(); o && !o->hidden.empty()) setConnected(o, false);
        return Value();
    });
    vm.defineMethod(proto, "call", nothing);
}

// A stream made on a connected NetConnection gives the prototype it has
// its counters, once per prototype object, whether it was made by `new`,
// by a subclass's super() or by a plain call; nothing plays, so they stay
// as they start.
Value newStream(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    Object* p = o ? o->proto : nullptr;
    if (!p || !connected(arg(args, 0)) || std::exchange(p->membersFilled, true)) return Value();
    const std::pair<const char*, double> fields[] = {
        {"time", 0},       {"currentFps", 0},  {"bufferTime", 0.1}, {"bufferLength", 0},
        {"liveDelay", 0},  {"bytesLoaded", 0}, {"bytesTotal", 0},   {"decodedFrames", 0},
        {"videocodec", 0}, {"audiocodec", 0}};
    for (auto [name, v] : fields) vm.define(p, name, v, 0);
    return Value();
}

// Streams are not played: a play() reports the stream as not found, which
// is what a movie sees for a file the player cannot open.
void installNetStream(Vm& vm) {
    Object* proto = vm.newObject();
    makeClass(vm, "NetStream", proto, newStream, newStream);
    vm.defineMethod(proto, "play", [](Vm& vm, const Value& self, std::vector<Value>&) {
        callLater(vm, self, "onStatus", {status(vm, "error", "NetStream.Play.StreamNotFound")});
        return Value();
    });
    vm.defineMethod(proto, "setBufferTime",
                    [](Vm& vm, const Value& self, std::vector<Value>& args) {
                        vm.set(self, "bufferTime", vm.toNumber(arg(args, 0)));
                        return Value();
                    });
    for (const char* method : {"pause", "seek", "close", "attachAudio", "attachVideo", "publish",
                               "receiveAudio", "receiveVideo", "send"})
        vm.defineMethod(proto, method, nothing);
}
}  // namespace

void installMedia(Vm& vm) {
    installCaptureDevice(
        vm, "Camera",
        {"setMode", "setQuality", "setKeyFrameInterval", "setMotionLevel", "setLoopback"});
    installCaptureDevice(vm, "Microphone",
                         {"setGain", "setRate", "setSilenceLevel", "setUseEchoSuppression"});
    installNetConnection(vm);
    installNetStream(vm);
    Object* video = vm.newObject();
    makeClass(vm, "Video", video, nothing, constructed);
    vm.defineMethod(video, "attachVideo", nothing);
    vm.defineMethod(video, "clear", nothing);
}

}  // namespace swf::avm1
