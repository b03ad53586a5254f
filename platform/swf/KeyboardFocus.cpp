#include "platform/swf/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/swf/ColorMath.h"
#include "platform/swf/Limits.h"
#include "platform/swf/ScriptHost.h"
#include "platform/swf/avm1/ListenerList.h"

namespace swf {

using avm1::Object;
using avm1::ObjectKind;
using avm1::Value;

namespace {
Value orNull(Object* o) {
    return o ? Value(o) : Value(avm1::Null{});
}
}  // namespace

std::optional<int32_t> KeyboardFocus::tabIndexOf(avm1::Vm& vm, const Value& v) {
    if (v.isUndefined()) return std::nullopt;
    double n = std::trunc(vm.toNumber(v));
    constexpr double kLeast = -2147483648.0;
    if (!(n >= kLeast && n <= 2147483647.0)) return int32_t(kLeast);
    return int32_t(n);
}

std::optional<Value> KeyboardFocus::clipTabIndex(avm1::Vm& vm, const std::optional<Value>& current,
                                                 const Value& v) {
    std::optional<Value> kept;
    if (v.isUndefined()) return kept;
    constexpr double kLeast = -2147483648.0;
    if (std::isnan(vm.toNumber(v))) {
        bool least = current && current->isNumber() && current->asNumber() == kLeast;
        kept.emplace(least ? *current : v);
    } else {
        kept.emplace(double(tabIndexOf(vm, v).value_or(0)));
    }
    return kept;
}

// An object hides the rectangle unasked; what is no number (text that is
// none, even where version 4 would read it as 0, undefined and null in
// every version) leaves it as it was.
void KeyboardFocus::setShowsRect(const Value& v) {
    if (v.isUndefined() || v.isNull()) return;
    if (v.isObject()) {
        showsRect_ = false;
        return;
    }
    double n = v.isString() ? avm1::Vm::stringToNumber(v.asString(), std::max(vm_.version(), 5))
                            : vm_.toNumber(v);
    if (!std::isnan(n)) showsRect_ = n != 0;
}

std::optional<bool> KeyboardFocus::ownRect(avm1::Vm& vm, const Value& v) {
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return vm.toBool(v);
}

Object* KeyboardFocus::current() {
    if (focus_ && vm_.host() && !vm_.host()->alive(focus_)) focus_ = nullptr;
    return focus_;
}

bool KeyboardFocus::focusable(Object* o) {
    if (!o || !vm_.host() || !vm_.host()->alive(o)) return false;
    if (o->kind == ObjectKind::TextField || o->kind == ObjectKind::Button) return true;
    if (o->kind != ObjectKind::Clip || o == host_.root()) return false;
    if (vm_.toBool(vm_.get(o, "focusEnabled"))) return true;
    Timeline* t = static_cast<Timeline*>(o->clip);
    return t && host_.hasMouseHandler(*t);
}

bool KeyboardFocus::set(Object* next, By by) {
    // Tab goes where tab order says, which may be a clip script cannot focus.
    if (next && by == By::Script && !focusable(next)) return false;
    Object* old = current();
    // Asked again for what has it, a button or clip still rolls out and over.
    bool lit = next && (next->kind == ObjectKind::Button || next->kind == ObjectKind::Clip);
    if (highlight_ && by != By::Click) highlight_(lit ? next : nullptr);
    if (by == By::Key && settle_) settle_();
    if (TextFieldState* f = TextFieldHost::field(next))
        f->selectionBegin = 0, f->selectionEnd = int(f->text().size());
    if (old == next) return next != nullptr;
    if (TextFieldState* f = TextFieldHost::field(old); f && leaving_) leaving_(*f);
    std::vector<Value> pair;
    pair.push_back(orNull(old));
    pair.push_back(orNull(next));
    // The one losing the focus still has it while it hears so.
    if (old) vm_.callMethod(old, "onKillFocus", {pair[1]});
    focus_ = next;
    if (next) vm_.callMethod(next, "onSetFocus", {pair[0]});
    if (selection_) avm1::ListenerList::broadcast(vm_, selection_, "onSetFocus", pair);
    return next != nullptr;
}

// Its handlers may hide or remove it again; it hears of it once.
void KeyboardFocus::lose(Object* o) {
    if (!o || o == losing_ || current() != o) return;
    Object* outer = losing_;
    losing_ = o;
    try {
        set(nullptr, By::Script);
    } catch (...) {
        losing_ = outer;
        throw;
    }
    losing_ = outer;
}

void KeyboardFocus::loseWithin(Timeline& t) {
    Object* o = current();
    if (!o) return;
    Timeline* at = o->kind == ObjectKind::Clip ? static_cast<Timeline*>(o->clip) : nullptr;
    if (TextFieldState* f = TextFieldHost::field(o)) at = f->owner;
    for (int nesting = 0; at && nesting <= Limits::kMaxInstanceNesting;
         ++nesting, at = at->parent()) {
        if (at == &t) return lose(o);
    }
}

Object* KeyboardFocus::resolve(const QString& path) {
    QString p = path;
    p.replace('/', '.').replace(':', '.');
    QStringList parts = p.split('.', Qt::SkipEmptyParts);
    Object* at = host_.root();
    if (!parts.isEmpty() && (parts.front() == "_level0" || parts.front() == "_root"))
        parts.pop_front();
    for (const QString& part : parts) {
        if (!at) return nullptr;
        Value v = vm_.get(at, part);
        at = v.asObject();
    }
    return at && at->isDisplayObject() ? at : nullptr;
}

// An object is in the automatic order by default when it is a text field
// taking input, a button, or a clip with a mouse handler; tabEnabled says
// otherwise either way, but for a field taking no input. Script's order takes whatever has a
// tabIndex unless tabEnabled is false.
void KeyboardFocus::consider(Object* o, const DisplayObject& d, const QTransform& m, bool byDefault,
                             std::vector<Candidate>& out) {
    if (!d.visible) return;
    Value enabled = vm_.get(o, "tabEnabled");
    if (!enabled.isUndefined() && !vm_.toBool(enabled)) return;
    Candidate c;
    c.object = o;
    c.automatic = !enabled.isUndefined() || byDefault;
    QRectF box = host_.geometry().geometry().bounds(d, ColorMath::toQt(d.matrix) * m);
    c.at = box.topLeft();
    Value index = vm_.get(o, "tabIndex");
    // Read as the 32-bit integer it is kept as; -1, or what is no number,
    // is no place.
    bool none = index.isUndefined() || index.isNull() || std::isnan(vm_.toNumber(index));
    c.index = none ? -1 : vm_.toInt32(index);
    c.indexed = c.index != -1;
    out.push_back(c);
}

// Tab's order takes a clip that has a mouse handler's name at all, set to
// undefined or anything else, its own or its class's.
bool KeyboardFocus::namesMouseHandler(Object* o) {
    for (const char* name : {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut",
                             "onDragOver", "onDragOut"})
        if (vm_.has(o, QString::fromLatin1(name))) return true;
    return false;
}

void KeyboardFocus::collect(Timeline& t, std::vector<Candidate>& out, int nesting) {
    if (nesting > Limits::kMaxInstanceNesting) return;
    QTransform m = DisplayGeometry::toStage(t);
    for (auto& [depth, d] : t.displayList()) {
        if (!d.visible) continue;
        if (d.textField) {
            // A field taking no input is never in Tab's way, whatever
            // tabEnabled and tabIndex say.
            if (d.textField->input)
                consider(host_.texts().objectFor(*d.textField), d, m, true, out);
        } else if (ButtonHost::isButton(t, d)) {
            consider(host_.buttons().objectFor(t, d), d, m, true, out);
        } else if (d.sprite) {
            Object* o = host_.objectFor(*d.sprite);
            consider(o, d, m, namesMouseHandler(o), out);
            Value children = vm_.get(o, "tabChildren");
            if (children.isUndefined() || vm_.toBool(children))
                collect(*d.sprite, out, nesting + 1);
        }
    }
}

void KeyboardFocus::tab(bool backward) {
    if (!root_) return;
    std::vector<Candidate> all;
    collect(*root_, all, 0);
    bool custom = std::any_of(all.begin(), all.end(), [](const Candidate& c) { return c.indexed; });
    if (custom) {
        std::erase_if(all, [](const Candidate& c) { return !c.indexed; });
        std::stable_sort(all.begin(), all.end(),
                         [](const Candidate& a, const Candidate& b) { return a.index < b.index; });
    } else {
        std::erase_if(all, [](const Candidate& c) { return !c.automatic; });
        std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
            return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });
    }
    if (all.empty()) return;
    Object* now = current();
    auto it =
        std::find_if(all.begin(), all.end(), [now](const Candidate& c) { return c.object == now; });
    size_t at = 0;
    if (it == all.end()) {
        at = backward ? all.size() - 1 : 0;
    } else {
        size_t i = size_t(it - all.begin());
        at = backward ? (i + all.size() - 1) % all.size() : (i + 1) % all.size();
    }
    // A field Tab comes back to has its text selected again.
    if (all[at].object != now || TextFieldHost::field(now)) set(all[at].object, By::Key);
}

}  // namespace swf
