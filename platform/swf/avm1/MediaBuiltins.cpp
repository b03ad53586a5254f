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

// Only local playback needs no server: connect(null) succeeds, any address
// fails, since the player reaches no network.
void installNetConnection(Vm& vm) {
    Object* proto = vm.newObject();
    Object* ctor = makeClass(vm, "NetConnection", proto, nothing,
                             [](Vm& vm, const Value& self, std::vector<Value>&) {
                                 NativeCalls::call(vm, 2100, 200, self, {self});
                                 vm.set(self, "isConnected", false);
                                 return self;
                             });
    ctor->nativeInstances = true;
    vm.defineMethod(proto, "connect", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Value where = arg(args, 0);
        bool local = where.isNull() || (where.isString() && where.asString() == "null");
        vm.set(self, "isConnected", local);
        callLater(vm, self, "onStatus",
                  {local ? status(vm, "status", "NetConnection.Connect.Success")
                         : status(vm, "error", "NetConnection.Connect.Failed")});
        return Value(local);
    });
    vm.defineMethod(proto, "close", [](Vm& vm, const Value& self, std::vector<Value>&) {
        vm.set(self, "isConnected", false);
        return Value();
    });
    vm.defineMethod(proto, "call", nothing);
}

// Streams are not played: a play() reports the stream as not found, which
// is what a movie sees for a file the player cannot open.
void installNetStream(Vm& vm) {
    Object* proto = vm.newObject();
    makeClass(vm, "NetStream", proto, nothing, [](Vm& vm, const Value& self, std::vector<Value>&) {
        const std::pair<const char*, double> fields[] = {
            {"time", 0},       {"bufferLength", 0}, {"bufferTime", 0.1}, {"bytesLoaded", 0},
            {"bytesTotal", 0}, {"currentFps", 0},   {"liveDelay", 0}};
        for (auto [name, v] : fields) vm.set(self, name, v);
        return self;
    });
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
