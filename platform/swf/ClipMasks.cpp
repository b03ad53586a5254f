#include "platform/swf/ClipMasks.h"

#include <QRegularExpression>

#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

using avm1::Object;
using avm1::Value;

namespace {
// Paths longer than any a movie names are not walked.
constexpr int kMaxSteps = 256;
}  // namespace

Object* ClipMasks::resolve(avm1::Vm& vm, Object* from, const QString& path) {
    avm1::ClipHost* host = vm.host();
    if (!host) return nullptr;
    Value at = from;
    if (path.startsWith('/')) at = host->root();
    static const QRegularExpression kSeparators(QStringLiteral("[./:]"));
    const QStringList steps = path.split(kSeparators, Qt::SkipEmptyParts);
    if (steps.size() > kMaxSteps) return nullptr;
    for (const QString& step : steps) {
        if (!at.isObject()) return nullptr;
        at = vm.get(at, step);
    }
    Object* o = at.asObject();
    return o && o->kind == avm1::ObjectKind::Clip ? o : nullptr;
}

Value ClipMasks::setMask(avm1::Vm& vm, Timeline& t, Object* clip, const std::vector<Value>& args,
                         const TimelineOf& timelineOf) {
    if (args.empty()) return Value();
    const Value& named = args[0];
    if (named.isVoid()) {
        t.setScriptMask(nullptr);
        return true;
    }
    Object* mask = nullptr;
    if (Object* o = named.asObject()) {
        mask = o->kind == avm1::ObjectKind::Clip ? o : nullptr;
    } else {
        Object* parent = vm.host() ? vm.host()->parent(clip) : nullptr;
        mask = resolve(vm, parent ? parent : clip, vm.toString(named));
    }
    Timeline* maskTimeline = mask ? timelineOf(mask) : nullptr;
    if (!maskTimeline) return false;
    t.setScriptMask(maskTimeline);
    return true;
}

}  // namespace swf
