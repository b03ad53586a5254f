#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/GeomClasses.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// What a Color object is aimed at: a clip, or a path found again on each
// call, so a clip made again under the name is coloured.
struct ColorTarget : HostData {
    Value target;
    void references(std::vector<Object*>& out) const override {
        if (Object* o = target.asObject()) out.push_back(o);
    }
};

Object* clipAtPath(Vm& vm, const QString& path) {
    ClipHost* host = vm.host();
    Object* at = host ? host->root() : nullptr;
    QString steps = path;
    steps.replace('/', '.');
    for (const QString& step : steps.split('.', Qt::SkipEmptyParts)) {
        if (!at) return nullptr;
        if (step == "_level0" || step == "_root") continue;
        Object* next = vm.get(at, step).asObject();
        at = next && next->kind == ObjectKind::Clip ? next : nullptr;
    }
    return at;
}

Object* clipOf(Vm& vm, const Value& self) {
    Object* o = self.asObject();
    auto* data = o && o->hostData ? dynamic_cast<ColorTarget*>(o->hostData.get()) : nullptr;
    if (!data || !vm.host()) return nullptr;
    Object* clip = data->target.asObject();
    if (!clip && data->target.isString()) clip = clipAtPath(vm, data->target.asString());
    // A clip that left the stage colours the one now at its path.
    if (clip && clip->kind == ObjectKind::Clip && !vm.host()->alive(clip))
        clip = vm.host()->successor(clip);
    return clip && clip->kind == ObjectKind::Clip && vm.host()->alive(clip) ? clip : nullptr;
}

// The reference's constructor keeps its target on the object and then
// hides, locks and pins everything the object holds, __proto__ with it.
Value init(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    auto data = std::make_unique<ColorTarget>();
    data->target = arg(args, 0);
    o->hostData = std::move(data);
    constexpr int kLocked = kDontEnum | kDontDelete | kReadOnly;
    vm.define(o, "target", arg(args, 0), kLocked);
    for (Property& p : o->properties()) p.flags |= kLocked;
    if (o->protoOwn) o->protoFlags |= kLocked;
    return Value();
}

// The colour offsets with their factors dropped to 0; alpha stays.
Value setRGB(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* clip = clipOf(vm, self);
    auto c = clip ? vm.host()->clipColor(clip, false) : std::nullopt;
    if (!c) return Value();
    uint32_t rgb = uint32_t(vm.toInt32(arg(args, 0)));
    for (size_t i = 0; i < 3; ++i) {
        c->mul[i] = 0;
        c->add[i] = double((rgb >> (16 - 8 * i)) & 0xFF);
    }
    vm.host()->setClipColor(clip, *c);
    return Value();
}

Value getRGB(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* clip = clipOf(vm, self);
    auto c = clip ? vm.host()->clipColor(clip, false) : std::nullopt;
    if (!c) return Value();
    uint32_t rgb = 0;
    for (size_t i = 0; i < 3; ++i) rgb |= (uint32_t(int32_t(c->add[i])) & 0xFF) << (16 - 8 * i);
    return double(rgb);
}

// Percentages of each channel (ra, ga, ba, aa) and offsets (rb, gb, bb, ab).
constexpr const char* kFactors[] = {"ra", "ga", "ba", "aa"};
constexpr const char* kOffsets[] = {"rb", "gb", "bb", "ab"};

// Only the members the object has change.
Value setTransform(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* clip = clipOf(vm, self);
    Object* from = arg(args, 0).asObject();
    auto c = clip && from ? vm.host()->clipColor(clip, false) : std::nullopt;
    if (!c) return Value();
    for (size_t i = 0; i < 4; ++i) {
        if (vm.has(from, kFactors[i])) c->mul[i] = vm.toNumber(vm.get(from, kFactors[i])) / 100;
        if (vm.has(from, kOffsets[i])) c->add[i] = vm.toNumber(vm.get(from, kOffsets[i]));
    }
    vm.host()->setClipColor(clip, *c);
    return Value();
}

Value getTransform(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* clip = clipOf(vm, self);
    auto c = clip ? vm.host()->clipColor(clip, false) : std::nullopt;
    if (!c) return Value();
    Object* out = vm.newObject();
    for (size_t i = 0; i < 4; ++i) {
        vm.set(out, kFactors[i], c->mul[i] * 100);
        vm.set(out, kOffsets[i], c->add[i]);
    }
    return out;
}
}  // namespace

void installColor(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    makeClass(vm, "Color", proto, init, init);
    vm.defineMethod(proto, "setRGB", setRGB);
    vm.defineMethod(proto, "getRGB", getRGB);
    vm.defineMethod(proto, "setTransform", setTransform);
    vm.defineMethod(proto, "getTransform", getTransform);
}

}  // namespace swf::avm1
