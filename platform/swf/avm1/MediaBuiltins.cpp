#include <utility>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/NativeCalls.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Value constructed(Vm&, const Value& self, std::vector<Value>&) {
    return self;
}

// A trainer has no camera or microphone: get() finds none (through its
// native, `category`) and the list of names is empty, as the reference
// reports on a machine without them.
void installCaptureDevice(Vm& vm, const char* name, int category,
                          std::initializer_list<const char*> methods) {
    Object* proto = vm.newObject();
    Object* ctor = makeClass(vm, name, proto, nothing, constructed);
    vm.defineMethod(ctor, "get", [category](Vm& vm, const Value&, std::vector<Value>& args) {
        return NativeCalls::call(vm, category, 200, Value(), {arg(args, 0)});
    });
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

// Only local playback needs no server: connect(null) succeeds. A remoting
// address (http or https) is only noted, as the reference notes it: no
// status comes until a call is answered, and offline none is. Any other
// address fails, since the player reaches no server.
void installNetConnection(Vm& vm) {
    Object* proto = vm.newObject();
    Object* ctor = makeClass(vm, "NetConnection", proto, nothing,
                             [](Vm& vm, const Value& self, std::vector<Value>&) {
                                 NativeCalls::call(vm, 2100, 200, self, {self});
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
        if (where.isString() && (where.asString().startsWith("http://", Qt::CaseInsensitive) ||
                                 where.asString().startsWith("https://", Qt::CaseInsensitive)))
            return Value(true);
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

// A stream method as the reference's script calls its native, ASnative(2101,
// 202): the stream, the method's name, null, then its arguments, as many
// as given up to its own, or all of them when none is given. Times go in
// milliseconds.
struct StreamMethod {
    const char* name = "";
    std::vector<bool> milliseconds;  // one per argument
};

NativeFunction streamMethod(const StreamMethod& m) {
    return [m](Vm& vm, const Value& self, std::vector<Value>& args) {
        std::vector<Value> passed{self, m.name, Null{}};
        size_t count =
            args.empty() ? m.milliseconds.size() : std::min(args.size(), m.milliseconds.size());
        for (size_t i = 0; i < count; ++i) {
            Value v = arg(args, i);
            passed.push_back(m.milliseconds[i] ? Value(vm.toNumber(v) * 1000) : v);
        }
        return NativeCalls::call(vm, 2101, 202, self, std::move(passed));
    };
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
// is what a movie sees for a file the player cannot open. The constructor
// asks the connection for a stream, whose answer goes to ASnative(2101, 201).
void installNetStream(Vm& vm) {
    Object* proto = vm.newObject();
    makeClass(vm, "NetStream", proto, newStream,
              [](Vm& vm, const Value& self, std::vector<Value>& args) {
                  newStream(vm, self, args);
                  Value connection = arg(args, 0);
                  NativeCalls::call(vm, 2101, 200, self, {self, connection, 0.0});
                  Object* responder = vm.newObject();
                  responder->hidden.push_back(self);
                  vm.defineMethod(
                      responder, "onResult", [](Vm& vm, const Value& me, std::vector<Value>& got) {
                          Object* o = me.asObject();
                          Value stream = o && !o->hidden.empty() ? o->hidden.front() : Value();
                          return NativeCalls::call(vm, 2101, 201, stream, {stream, arg(got, 0)});
                      });
                  if (connection.isObject())
                      vm.callMethod(connection, "call", {"createStream", responder});
                  return self;
              });
    const StreamMethod methods[] = {
        {"publish", {false, false}},
        {"play", {false, true, true, false}},
        {"play2", {false}},
        {"receiveAudio", {false}},
        {"receiveVideo", {false}},
        {"pause", {false, true}},
        {"seek", {true}},
    };
    for (const StreamMethod& m : methods) vm.defineMethod(proto, m.name, streamMethod(m));
    vm.defineMethod(proto, "setBufferTime",
                    [](Vm& vm, const Value& self, std::vector<Value>& args) {
                        vm.set(self, "bufferTime", vm.toNumber(arg(args, 0)));
                        return Value();
                    });
    for (const char* method : {"close", "attachAudio", "attachVideo", "send"})
        vm.defineMethod(proto, method, nothing);
}
}  // namespace

Value netStreamCall(Vm& vm, const Value&, std::vector<Value>& args) {
    if (vm.toString(arg(args, 1)) == QLatin1String("play") && arg(args, 0).isObject())
        callLater(vm, args[0], "onStatus", {status(vm, "error", "NetStream.Play.StreamNotFound")});
    return Value();
}

void installMedia(Vm& vm) {
    installCaptureDevice(
        vm, "Camera", 2102,
        {"setMode", "setQuality", "setKeyFrameInterval", "setMotionLevel", "setLoopback"});
    installCaptureDevice(vm, "Microphone", 2104,
                         {"setGain", "setRate", "setSilenceLevel", "setUseEchoSuppression"});
    installNetConnection(vm);
    installNetStream(vm);
    Object* video = vm.newObject();
    makeClass(vm, "Video", video, nothing, constructed);
    vm.defineMethod(video, "attachVideo", nothing);
    vm.defineMethod(video, "clear", nothing);
}

}  // namespace swf::avm1
