#include "platform/swf/TextFieldHost.h"

#include <cmath>
#include <numbers>

#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/KeyboardFocus.h"
#include "platform/swf/ScriptFilters.h"
#include "platform/swf/ScriptHost.h"
#include "platform/swf/TextLayout.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ListenerList.h"

namespace swf {

using avm1::Object;
using avm1::Value;

namespace {
constexpr double kTwips = 20;

// Pixels as twips less `origin` twips, held to what a 32-bit field holds.
// A field drops the part of a twip, as the reference does.
int32_t twipsFrom(double pixels, double origin) {
    return int32_t(std::clamp(std::trunc(pixels * kTwips) - origin, -2147483648.0, 2147483647.0));
}
constexpr int kDepthOffset = 16384;  // as ScriptHost counts script depths

double width(const Rect& r) {
    return (r.xMax - r.xMin) / kTwips;
}
double height(const Rect& r) {
    return (r.yMax - r.yMin) / kTwips;
}

}  // namespace

TextFieldHost::TextFieldHost(avm1::Vm& vm, ScriptHost& host) : vm_(vm), host_(host) {}

TextFieldState* TextFieldHost::field(Object* o) {
    return o && o->kind == avm1::ObjectKind::TextField ? static_cast<TextFieldState*>(o->clip)
                                                       : nullptr;
}

Object* TextFieldHost::objectFor(TextFieldState& f) {
    if (f.script) return f.script;
    Object* proto = vm_.get(vm_.get(vm_.global(), "TextField"), "prototype").asObject();
    Object* o = vm_.newObject(proto ? proto : vm_.objectProto);
    o->kind = avm1::ObjectKind::TextField;
    o->clip = &f;
    f.script = o;
    objects_.insert(o);
    vm_.define(o, "_listeners", vm_.newArray({Value(o)}));
    return o;
}

std::vector<Object*> TextFieldHost::roots() {
    for (auto it = objects_.begin(); it != objects_.end();)
        it = (*it)->clip ? std::next(it) : objects_.erase(it);
    return {objects_.begin(), objects_.end()};
}

// A placed field's filters are its display object's, which the renderer
// draws; a field made by `new TextField` keeps the prototype's answer.
bool TextFieldHost::isFilters(const QString& name) const {
    return vm_.version() >= 8 && vm_.key(name) == vm_.key("filters");
}

DisplayObject* TextFieldHost::displayOf(TextFieldState& f) {
    if (!f.owner) return nullptr;
    for (auto& [depth, o] : f.owner->displayList())
        if (o.textField.get() == &f) return &o;
    return nullptr;
}

Object* TextFieldHost::parent(Object* o) {
    TextFieldState* f = field(o);
    return f && f->owner ? host_.objectFor(*f->owner) : nullptr;
}

QString TextFieldHost::targetPath(Object* o) {
    TextFieldState* f = field(o);
    DisplayObject* d = f ? displayOf(*f) : nullptr;
    if (!d) return {};
    return host_.targetPath(host_.objectFor(*f->owner)) + "." + QString::fromStdString(d->name);
}

bool TextFieldHost::getProperty(Object* o, const QString& name, Value& out) {
    TextFieldState* f = field(o);
    DisplayObject* d = f ? displayOf(*f) : nullptr;
    if (!d) return false;
    QString k = name.toLower();
    const Matrix& m = d->matrix;
    // A field's position is that of its box's corner, which its definition
    // may set off from the placement's origin.
    if (k == "_x") return out = (m.tx + f->bounds.xMin) / kTwips, true;
    if (k == "_y") return out = (m.ty + f->bounds.yMin) / kTwips, true;
    if (k == "_xscale") return out = std::hypot(m.a, m.b) * 100, true;
    if (k == "_yscale") return out = std::hypot(m.c, m.d) * 100, true;
    if (k == "_rotation") return out = std::atan2(m.b, m.a) * 180 / std::numbers::pi, true;
    // The box's extent on the parent's axes, in whole twips.
    if (k == "_width")
        return out = std::round(std::abs(m.a) * width(f->bounds) * kTwips +
                                std::abs(m.c) * height(f->bounds) * kTwips) /
                     kTwips,
               true;
    if (k == "_height")
        return out = std::round(std::abs(m.b) * width(f->bounds) * kTwips +
                                std::abs(m.d) * height(f->bounds) * kTwips) /
                     kTwips,
               true;
    if (k == "_alpha") return out = d->colorTransform.aMul * 100.0 / 256, true;
    if (k == "_visible") return out = d->visible, true;
    if (k == "_name") return out = QString::fromStdString(d->name), true;
    if (k == "_parent") return out = parent(o), true;
    if (k == "_root" || k == "_level0") return out = host_.root(), true;
    if (k == "_target") {
        QString base = vm_.toString(vm_.get(parent(o), "_target"));
        return out = (base == "/" ? QString() : base) + "/" + QString::fromStdString(d->name), true;
    }
    if (k == "_highquality") return out = 1.0, true;
    if (k == "_quality") return out = "HIGH", true;
    if (k == "_xmouse" || k == "_ymouse") return out = 0.0, true;
    if (k == "_focusrect") {
        KeyboardFocus& focus = host_.focus();
        return out = focus.rectShared() ? focus.rootRect() : KeyboardFocus::rectValue(f->focusRect),
               true;
    }
    if (isFilters(name)) return out = ScriptFilters::arrayOf(vm_, d), true;
    return false;
}

bool TextFieldHost::setProperty(Object* o, const QString& name, const Value& v) {
    TextFieldState* f = field(o);
    DisplayObject* d = f ? displayOf(*f) : nullptr;
    QString k = name.toLower();
    static const QStringList kWritable = {"_x",       "_y",    "_xscale", "_yscale", "_alpha",
                                          "_visible", "_name", "_width",  "_height", "_rotation"};
    if (d && isFilters(name)) return ScriptFilters::assign(vm_, *d, v), true;
    if (d && k == "_focusrect") {
        if (host_.focus().rectShared())
            host_.focus().setShowsRect(v);
        else
            f->focusRect = KeyboardFocus::ownRect(vm_, v);
        return true;
    }
    if (!d || !kWritable.contains(k)) return false;
    if (k == "_visible") {
        d->visible = vm_.toBool(v);
        if (!d->visible) host_.focus().lose(o);
        return true;
    }
    if (k == "_name") return d->name = vm_.toString(v).toStdString(), true;
    double n = vm_.toNumber(v);
    if (!std::isfinite(n)) return true;
    if (k == "_x") d->matrix.tx = twipsFrom(n, f->bounds.xMin);
    if (k == "_y") d->matrix.ty = twipsFrom(n, f->bounds.yMin);
    if (k == "_alpha") d->colorTransform.aMul = int16_t(std::clamp(n * 2.56, -32768.0, 32767.0));
    if (k == "_width" && n >= 0) f->bounds.xMax = twipsFrom(n, -double(f->bounds.xMin));
    if (k == "_height" && n >= 0) f->bounds.yMax = twipsFrom(n, -double(f->bounds.yMin));
    // An auto-sized field goes back around its text.
    if (k == "_width" || k == "_height") {
        vm_.spend(1 + int(std::min<qsizetype>(f->text().size(), 1 << 24) / 64));
        TextLayout::fit(*f);
    }
    if (k == "_xscale" || k == "_yscale" || k == "_rotation")
        DisplayGeometry::setScaleOrRotation(d->matrix, k, n);
    return true;
}

Value TextFieldHost::create(Timeline& t, std::vector<Value>& args) {
    using avm1::arg;
    double depth = vm_.toNumber(arg(args, 1));
    if (!std::isfinite(depth)) return Value();
    double at = std::trunc(depth) + kDepthOffset;
    if (at < 0 || at > kMaxDepth) return Value();
    auto state = std::make_shared<TextFieldState>();
    // The place and size are whole pixels, cut toward zero.
    auto twips = [this, &args](size_t i) {
        double n = vm_.toNumber(arg(args, i));
        return std::isfinite(n) ? int32_t(std::clamp(std::trunc(n), -1e8, 1e8)) * int32_t(kTwips)
                                : 0;
    };
    state->bounds = {0, std::abs(twips(4)), 0, std::abs(twips(5))};
    state->owner = &t;
    DisplayObject o;
    o.depth = Depth(at);
    o.name = vm_.toString(arg(args, 0)).toStdString();
    o.matrix.tx = twips(2);
    o.matrix.ty = twips(3);
    o.textField = state;
    t.displayList().insert_or_assign(o.depth, std::move(o));
    Object* made = objectFor(*state);
    return vm_.version() >= 8 ? Value(made) : Value();
}

Value TextFieldHost::duplicate(TextFieldState& f, const QString& name, Depth listDepth) {
    DisplayObject* d = displayOf(f);
    if (!d) return Value();
    auto state = f.definition ? std::make_shared<TextFieldState>(*f.definition, f.definitionFont)
                              : std::make_shared<TextFieldState>();
    if (!f.definition) state->input = f.input;
    state->owner = f.owner;
    DisplayObject o;
    o.characterId = d->characterId;
    o.depth = listDepth;
    o.name = name.toStdString();
    o.matrix = d->matrix;
    o.colorTransform = d->colorTransform;
    o.textField = state;
    f.owner->displayList().insert_or_assign(listDepth, std::move(o));
    return objectFor(*state);
}

void TextFieldHost::remove(TextFieldState& f) {
    DisplayObject* d = displayOf(f);
    if (!d || d->depth < kDepthOffset || d->depth >= kRemovableBelow) return;
    host_.focus().lose(objectFor(f));
    // What the field heard may have taken it already.
    if ((d = displayOf(f))) f.owner->removeAt(d->depth);
}

double TextFieldHost::depth(TextFieldState& f) {
    DisplayObject* d = displayOf(f);
    return d ? double(int(d->depth) - kDepthOffset) : 0;
}

// Paths as the field's variable names them: "a.b.c", "/a/b:c", "_root.x".
Object* TextFieldHost::variableHome(TextFieldState& f, QString& name) {
    if (!f.owner || f.variable.isEmpty()) return nullptr;
    QString path = f.variable;
    path.replace(':', '.').replace('/', '.');
    Object* home = host_.objectFor(*f.owner);
    if (path.startsWith('.')) {
        home = host_.root();
        path = path.mid(1);
    }
    QStringList parts = path.split('.', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return nullptr;
    name = parts.takeLast();
    for (const QString& part : parts) {
        home = vm_.get(home, part).asObject();
        if (!home) return nullptr;
    }
    return home;
}

void TextFieldHost::writeVariable(TextFieldState& f) {
    QString name;
    if (Object* home = variableHome(f, name)) {
        vm_.set(home, name, f.text());
        f.variableShown = f.text();
    }
}

void TextFieldHost::syncList(std::map<Depth, DisplayObject>& list) {
    for (auto& [depth, o] : list) {
        if (o.sprite) syncList(o.sprite->displayList());
        if (!o.textField || o.textField->variable.isEmpty()) continue;
        TextFieldState& f = *o.textField;
        QString name;
        Object* home = variableHome(f, name);
        if (!home) continue;
        Value v = vm_.get(home, name);
        if (v.isUndefined()) {
            vm_.set(home, name, f.text());
            continue;
        }
        // A value the field already shows keeps the field's formats.
        QString value = vm_.toString(v);
        if (value == f.variableShown) continue;
        f.variableShown = value;
        if (f.html)
            f.setHtmlText(value);
        else
            f.setText(value);
        TextLayout::fit(f);
    }
}

void TextFieldHost::announceScrolls() {
    std::vector<Object*> moved;
    for (Object* o : objects_) {
        TextFieldState* f = field(o);
        if (f && f->scrolled) moved.push_back(o), f->scrolled = false;
    }
    for (Object* o : moved) {
        std::vector<Value> args;
        args.emplace_back(o);
        try {
            avm1::ListenerList::broadcast(vm_, o, "onScroller", args);
        } catch (const avm1::ScriptThrow&) {
        } catch (const avm1::ScriptAbort&) {
        }
    }
}

void TextFieldHost::syncVariables(Timeline& root) {
    try {
        syncList(root.displayList());
    } catch (const avm1::ScriptThrow&) {
    } catch (const avm1::ScriptAbort&) {
    }
}

}  // namespace swf
