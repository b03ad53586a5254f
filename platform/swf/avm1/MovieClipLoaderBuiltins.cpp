#include <QRegularExpression>
#include <cmath>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/LevelName.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Where a MovieClipLoader method acts: a clip, or a level by number.
struct Destination {
    Object* clip = nullptr;
    int level = -1;
    bool valid = false;  // false: the target names nothing a movie may go to
};

// A path as the loader takes it: from _level0, "." or "/" between names,
// a level name first or alone.
Object* clipAtPath(Vm& vm, const QString& path, int& level) {
    ClipHost* host = vm.host();
    level = -1;
    QStringList steps = path.split(QRegularExpression(QStringLiteral("[./]")), Qt::SkipEmptyParts);
    if (steps.isEmpty()) return nullptr;
    Object* at = host->root();
    if (std::optional<int> n = levelNumber(steps.first())) {
        at = host->level(*n);
        if (steps.size() == 1 && !at) level = *n;
        steps.removeFirst();
    } else if (steps.first().compare(QStringLiteral("_root"), Qt::CaseInsensitive) == 0) {
        steps.removeFirst();
    }
    for (const QString& step : steps) {
        if (!at) return nullptr;
        Value next = vm.get(at, step);
        at = next.asObject();
        if (!at || at->kind != ObjectKind::Clip) return nullptr;
    }
    return at;
}

Destination destination(Vm& vm, const Value& target) {
    Destination d;
    if (!vm.host()) return d;
    if (target.isString()) {
        d.clip = clipAtPath(vm, target.asString(), d.level);
    } else if (target.isNumber()) {
        double n = std::floor(target.asNumber());
        if (n >= 0 && n <= kMaxLevel) {
            d.level = int(n);
            d.clip = vm.host()->level(d.level);
        }
    } else if (Object* o = target.asObject(); o && o->kind == ObjectKind::Clip) {
        d.clip = vm.host()->alive(o) ? o : nullptr;
    }
    d.valid = d.clip || d.level >= 0;
    return d;
}

// A loader is its own first listener; the list is the loader's, out of
// script's sight, and the broadcasting methods are its prototype's.
Value construct(Vm& vm, const Value& self, std::vector<Value>&) {
    Object* o = self.asObject();
    if (!o) return Value();
    ListenerList::keep(vm, o, {o});
    return Value();
}

// loadClip(url, target): true once the load is asked for; what it comes to
// the listeners hear on later frames.
Value loadClip(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (args.size() < 2) return Value();
    Object* loader = self.asObject();
    if (!loader || !args[0].isString() || !vm.host()) return false;
    Destination d = destination(vm, args[1]);
    if (!d.valid) return false;
    return vm.host()->loadMovie(args[0].asString(), d.clip, d.clip ? -1 : d.level, loader);
}

Value unloadClip(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (args.empty()) return Value();
    if (!self.asObject() || !vm.host()) return false;
    Destination d = destination(vm, args[0]);
    if (!d.valid) return false;
    return vm.host()->loadMovie(QString(), d.clip, d.clip ? -1 : d.level, nullptr);
}

// A target that names no clip (yet) has progress of nothing known.
Value progress(Vm& vm, const Value&, std::vector<Value>& args) {
    Value target = arg(args, 0);
    bool named = target.isString() || target.isNumber();
    Destination d = destination(vm, target);
    if (!d.clip && !named) return Value();
    Object* p = vm.newObject();
    std::optional<std::pair<double, double>> bytes =
        d.clip ? vm.host()->loadProgress(d.clip) : std::nullopt;
    vm.set(p, "bytesLoaded", bytes ? Value(bytes->first) : Value());
    vm.set(p, "bytesTotal", bytes ? Value(bytes->second) : Value());
    return p;
}
}  // namespace

void installMovieClipLoader(Vm& vm) {
    Object* proto = vm.newObject(vm.objectProto);
    makeClass(vm, "MovieClipLoader", proto, construct, construct)->nativeInstances = true;
    ListenerList::share(vm, proto);
    vm.defineMethod(proto, "loadClip", loadClip);
    vm.defineMethod(proto, "unloadClip", unloadClip);
    vm.defineMethod(proto, "getProgress", progress);
}

}  // namespace swf::avm1
