#include <climits>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// The volume and channel mix of one clip (or of the whole movie), which
// every Sound object aimed at that clip shares. Kept as the reference
// keeps them: 32-bit integers that wrap.
struct SoundMix : HostData {
    int32_t volume = 100;
    int32_t ll = 100, lr = 0, rr = 100, rl = 0;
    void references(std::vector<Object*>&) const override {}
};

// What a Sound object is aimed at, by path as the reference resolves it
// each time (a clip removed and made again under the name is found), and
// the sound attached to it.
struct SoundTarget : HostData {
    bool global = true;
    QString path;
    QString attached;  // export name, empty before attachSound
    bool started = false;
    void references(std::vector<Object*>&) const override {}
};

// Numbers the reference turns into integers by truncation, with NaN and
// values beyond 32 bits all becoming the smallest integer.
int32_t saturated(Vm& vm, const std::vector<Value>& args) {
    if (args.empty() || args[0].isUndefined()) return 0;
    double n = std::trunc(vm.toNumber(args[0]));
    if (std::isnan(n) || n < double(INT32_MIN) || n > double(INT32_MAX)) return INT32_MIN;
    return int32_t(n);
}

int32_t wrapped(int64_t n) {
    return int32_t(uint32_t(uint64_t(n)));
}

SoundTarget* targetOf(const Value& self) {
    Object* o = self.asObject();
    return o && o->hostData ? dynamic_cast<SoundTarget*>(o->hostData.get()) : nullptr;
}

Object* resolve(Vm& vm, const QString& path) {
    ClipHost* host = vm.host();
    Object* at = host ? host->root() : nullptr;
    for (const QString& step : path.split('.', Qt::SkipEmptyParts)) {
        if (!at || step == "_level0") continue;
        Object* next = vm.get(at, step).asObject();
        at = next && next->kind == ObjectKind::Clip ? next : nullptr;
    }
    return at && host && host->alive(at) ? at : nullptr;
}

// The shared mix the object works on, or null when its clip is gone.
SoundMix* mixOf(Vm& vm, const Value& self) {
    SoundTarget* t = targetOf(self);
    if (!t) return nullptr;
    Object* holder = t->global ? vm.get(vm.global(), "Sound").asObject() : resolve(vm, t->path);
    if (!holder) return nullptr;
    if (!holder->hostData) holder->hostData = std::make_unique<SoundMix>();
    return dynamic_cast<SoundMix*>(holder->hostData.get());
}

Value construct(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    auto target = std::make_unique<SoundTarget>();
    Value aim = arg(args, 0);
    if (Object* clip = aim.asObject(); clip && clip->kind == ObjectKind::Clip && vm.host()) {
        target->global = false;
        target->path = vm.host()->targetPath(clip);
    } else if (!aim.isVoid()) {
        target->global = false;
        target->path = vm.toString(aim).replace('/', '.');
    }
    o->hostData = std::move(target);
    return Value();
}

Value getPan(Vm& vm, const Value& self, std::vector<Value>&) {
    SoundMix* m = mixOf(vm, self);
    if (!m) return Value();
    int64_t left = std::abs(int64_t(m->ll)), right = std::abs(int64_t(m->rr));
    return double(m->ll != 100 ? wrapped(100 - left) : wrapped(right - 100));
}

Value setPan(Vm& vm, const Value& self, std::vector<Value>& args) {
    SoundMix* m = mixOf(vm, self);
    if (!m) return Value();
    int32_t pan = saturated(vm, args);
    m->ll = pan >= 0 ? wrapped(100 - int64_t(pan)) : 100;
    m->rr = pan >= 0 ? 100 : wrapped(100 + int64_t(pan));
    m->lr = m->rl = 0;
    return Value();
}

// Made in the order the reference makes them, so for..in lists them alike.
Value getTransform(Vm& vm, const Value& self, std::vector<Value>&) {
    SoundMix* m = mixOf(vm, self);
    if (!m) return Value();
    Object* t = vm.newObject();
    vm.set(t, "ll", double(m->ll));
    vm.set(t, "lr", double(m->lr));
    vm.set(t, "rr", double(m->rr));
    vm.set(t, "rl", double(m->rl));
    return t;
}

// Only the object's own fields count; inherited ones are passed over.
Value setTransform(Vm& vm, const Value& self, std::vector<Value>& args) {
    SoundMix* m = mixOf(vm, self);
    Object* from = arg(args, 0).asObject();
    if (!m || !from) return Value();
    for (auto [name, field] : {std::pair{"ll", &SoundMix::ll}, std::pair{"lr", &SoundMix::lr},
                               std::pair{"rr", &SoundMix::rr}, std::pair{"rl", &SoundMix::rl}})
        if (vm.hasOwn(from, name)) m->*field = vm.toInt32(vm.get(from, name));
    return Value();
}

std::optional<double> durationOf(Vm& vm, const Value& self) {
    SoundTarget* t = targetOf(self);
    if (!t || t->attached.isEmpty() || !vm.host()) return std::nullopt;
    return vm.host()->soundDuration(t->attached);
}

Value attachSound(Vm& vm, const Value& self, std::vector<Value>& args) {
    SoundTarget* t = targetOf(self);
    QString name = vm.toString(arg(args, 0));
    if (!t || !vm.host() || !vm.host()->soundDuration(name)) return Value();
    t->attached = name;
    t->started = false;
    return Value();
}

// Sounds play through the movie's own sound output: start hands the
// attached sound to it, stop ends it there.
Value start(Vm& vm, const Value& self, std::vector<Value>& args) {
    SoundTarget* t = targetOf(self);
    if (!t || t->attached.isEmpty() || !vm.host()) return Value();
    double offset = std::max(0.0, vm.toNumber(arg(args, 0)));
    double loops = vm.toNumber(arg(args, 1));
    int count = std::isfinite(loops) && loops > 1 ? int(std::min(loops, 65535.0)) : 1;
    vm.host()->startSound(t->attached, std::isfinite(offset) ? offset : 0, count);
    t->started = true;
    return Value();
}

Value stop(Vm& vm, const Value& self, std::vector<Value>& args) {
    SoundTarget* t = targetOf(self);
    if (!t || !vm.host()) return Value();
    QString name = args.empty() ? t->attached : vm.toString(args[0]);
    vm.host()->stopSound(name);
    return Value();
}

Value duration(Vm& vm, const Value& self, std::vector<Value>&) {
    std::optional<double> ms = durationOf(vm, self);
    return ms ? Value(std::round(*ms)) : Value();
}

Value position(Vm& vm, const Value& self, std::vector<Value>&) {
    return durationOf(vm, self) ? Value(0) : Value();
}

void readOnlyProperty(Vm& vm, Object* proto, const char* name, NativeFunction get) {
    Property& p = proto->add(vm.key(name), name);
    p.flags = kDontEnum;
    p.getter = vm.newFunction(std::move(get));
}
}  // namespace

void installSound(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    makeClass(vm, "Sound", proto, construct, construct);
    vm.defineMethod(proto, "getVolume", [](Vm& vm, const Value& self, std::vector<Value>&) {
        SoundMix* m = mixOf(vm, self);
        return m ? Value(double(m->volume)) : Value();
    });
    vm.defineMethod(proto, "setVolume", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        if (SoundMix* m = mixOf(vm, self)) m->volume = saturated(vm, args);
        return Value();
    });
    vm.defineMethod(proto, "getPan", getPan);
    vm.defineMethod(proto, "setPan", setPan);
    vm.defineMethod(proto, "getTransform", getTransform);
    vm.defineMethod(proto, "setTransform", setTransform);
    vm.defineMethod(proto, "attachSound", attachSound);
    vm.defineMethod(proto, "start", start);
    vm.defineMethod(proto, "stop", stop);
    vm.defineMethod(proto, "getDuration", duration);
    vm.defineMethod(proto, "getPosition", position);
    vm.defineMethod(proto, "getBytesLoaded",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(); });
    vm.defineMethod(proto, "getBytesTotal",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(); });
    readOnlyProperty(vm, proto, "duration", duration);
    readOnlyProperty(vm, proto, "position", position);
}

}  // namespace swf::avm1
