#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/ListenerList.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// What Stage keeps, and what it tells the host, which fits the stage to
// the window by it.
struct StageState : HostData {
    QString scaleMode = "showAll";
    QString align;
    bool fullScreen = false;
    bool showMenu = true;
    void references(std::vector<Object*>&) const override {}
};

StageState* stateOf(const Value& self) {
    Object* o = self.asObject();
    return o && o->hostData ? dynamic_cast<StageState*>(o->hostData.get()) : nullptr;
}

// The letters L, T, R and B found anywhere, in that order.
QString normalizedAlign(const QString& text) {
    QString upper = text.toUpper(), out;
    for (QChar c : {QChar('L'), QChar('T'), QChar('R'), QChar('B')})
        if (upper.contains(c)) out += c;
    return out;
}

QString normalizedScaleMode(const QString& text) {
    for (const char* mode : {"showAll", "exactFit", "noBorder", "noScale"})
        if (text.compare(QLatin1String(mode), Qt::CaseInsensitive) == 0) return mode;
    return "showAll";
}

using Getter = Value (*)(Vm&, StageState&);
using Setter = void (*)(Vm&, Object*, StageState&, const Value&);

void accessor(Vm& vm, Object* stage, const char* name, Getter get, Setter set = nullptr) {
    Property& p = stage->add(vm.key(name), name);
    p.flags = kDontEnum | kDontDelete;
    p.getter = vm.newFunction([get](Vm& vm, const Value& self, std::vector<Value>&) {
        StageState* s = stateOf(self);
        return s ? get(vm, *s) : Value();
    });
    if (!set) return;
    p.setter = vm.newFunction([set](Vm& vm, const Value& self, std::vector<Value>& args) {
        if (StageState* s = stateOf(self)) set(vm, self.asObject(), *s, arg(args, 0));
        return Value();
    });
}

std::pair<double, double> size(Vm& vm) {
    return vm.host() ? vm.host()->stageSize() : std::pair<double, double>{550, 400};
}

// A new fit that changes the stage's size, as noScale in a window of
// another size does, tells the listeners at once.
void setFit(Vm& vm, Object* stage, StageState& s, QString scaleMode, QString align) {
    auto before = size(vm);
    s.scaleMode = std::move(scaleMode);
    s.align = std::move(align);
    if (!vm.host()) return;
    vm.host()->setStageFit(s.scaleMode, s.align);
    if (size(vm) != before) ListenerList::broadcast(vm, stage, "onResize", {});
}

void setDisplayState(Vm& vm, Object* stage, StageState& s, const Value& v) {
    QString state = vm.toString(v);
    bool full = state.compare("fullScreen", Qt::CaseInsensitive) == 0;
    if (!full && state.compare("normal", Qt::CaseInsensitive) != 0) return;
    if (full == s.fullScreen) return;
    s.fullScreen = full;
    ListenerList::broadcast(vm, stage, "onFullScreen", {full});
}
}  // namespace

void installStage(Vm& vm) {
    Object* stage = vm.newObject();
    stage->hostData = std::make_unique<StageState>();
    vm.define(vm.global(), "Stage", stage);
    ListenerList::attach(vm, stage);
    accessor(vm, stage, "width", [](Vm& vm, StageState&) { return Value(size(vm).first); });
    accessor(vm, stage, "height", [](Vm& vm, StageState&) { return Value(size(vm).second); });
    accessor(
        vm, stage, "scaleMode", [](Vm&, StageState& s) { return Value(s.scaleMode); },
        [](Vm& vm, Object* stage, StageState& s, const Value& v) {
            setFit(vm, stage, s, normalizedScaleMode(vm.toString(v)), s.align);
        });
    accessor(
        vm, stage, "align", [](Vm&, StageState& s) { return Value(s.align); },
        [](Vm& vm, Object* stage, StageState& s, const Value& v) {
            setFit(vm, stage, s, s.scaleMode, normalizedAlign(vm.toString(v)));
        });
    accessor(
        vm, stage, "showMenu", [](Vm&, StageState& s) { return Value(s.showMenu); },
        [](Vm& vm, Object*, StageState& s, const Value& v) { s.showMenu = vm.toBool(v); });
    accessor(
        vm, stage, "displayState",
        [](Vm&, StageState& s) { return Value(s.fullScreen ? "fullScreen" : "normal"); },
        setDisplayState);
}

}  // namespace swf::avm1
