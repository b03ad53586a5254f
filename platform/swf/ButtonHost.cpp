#include "platform/swf/ButtonHost.h"

#include <cmath>
#include <numbers>

#include "platform/swf/ColorMath.h"
#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/KeyboardFocus.h"
#include "platform/swf/ScriptHost.h"

namespace swf {

using avm1::Object;
using avm1::Value;

namespace {
constexpr double kTwips = 20;
constexpr int kDepthOffset = 16384;  // as ScriptHost counts script depths
}  // namespace

bool ButtonHost::isButton(const Timeline& owner, const DisplayObject& o) {
    const Character* c = owner.movie().character(o.characterId);
    return !o.sprite && !o.textField && c && std::holds_alternative<DefineButton>(*c);
}

Object* ButtonHost::objectFor(Timeline& owner, const DisplayObject& b) {
    Key key{&owner, b.depth, b.characterId};
    auto it = refs_.find(key);
    if (it != refs_.end()) return it->second.object;
    bool button = isButton(owner, b);
    Object* proto =
        vm_.get(vm_.get(vm_.global(), button ? "Button" : "Video"), "prototype").asObject();
    Object* o = vm_.newObject(proto ? proto : vm_.objectProto);
    o->kind = button ? avm1::ObjectKind::Button : avm1::ObjectKind::Video;
    Ref& ref = refs_[key];
    ref = Ref{&owner, b.depth, b.characterId, o, std::nullopt, std::nullopt};
    o->clip = &ref;
    return o;
}

Object* ButtonHost::existing(const Timeline& owner, const DisplayObject& b) {
    auto it = refs_.find(Key{&owner, b.depth, b.characterId});
    return it == refs_.end() ? nullptr : it->second.object;
}

DisplayObject* ButtonHost::button(Object* o, Timeline** owner) {
    if (!placed(o) || !o->clip) return nullptr;
    auto* ref = static_cast<Ref*>(o->clip);
    if (!ref->owner || ref->owner->detached()) return nullptr;
    auto& list = ref->owner->displayList();
    auto it = list.find(ref->depth);
    if (it == list.end() || it->second.characterId != ref->characterId) return nullptr;
    if (owner) *owner = ref->owner;
    return &it->second;
}

DisplayObject* ButtonHost::holding(const Timeline& t) {
    Timeline* parent = t.parent();
    if (!parent) return nullptr;
    for (auto& [depth, o] : parent->displayList())
        for (const DisplayObject& part : o.children)
            if (part.sprite.get() == &t) return &o;
    return nullptr;
}

void ButtonHost::forget(const Timeline* t) {
    for (auto it = refs_.begin(); it != refs_.end();) {
        if (std::get<0>(it->first) != t) {
            ++it;
            continue;
        }
        it->second.object->clip = nullptr;
        it = refs_.erase(it);
    }
}

// A button that has gone lets its object go: the object reads as a plain
// one from then on.
std::vector<Object*> ButtonHost::roots() {
    std::vector<Object*> out;
    for (auto it = refs_.begin(); it != refs_.end();) {
        if (button(it->second.object)) {
            out.push_back(it->second.object);
            ++it;
            continue;
        }
        it->second.object->clip = nullptr;
        it = refs_.erase(it);
    }
    return out;
}

QString ButtonHost::targetPath(Object* o) {
    Timeline* owner = nullptr;
    DisplayObject* d = button(o, &owner);
    if (!d) return {};
    return host_.targetPath(host_.objectFor(*owner)) + "." + QString::fromStdString(d->name);
}

Value ButtonHost::depth(Object* o) {
    DisplayObject* d = button(o);
    return d ? Value(double(int(d->depth) - kDepthOffset)) : Value();
}

Object* ButtonHost::parent(Object* o) {
    Timeline* owner = nullptr;
    return button(o, &owner) ? host_.objectFor(*owner) : nullptr;
}

bool ButtonHost::isEffect(const QString& name) const {
    if (!effects_.has(name)) return false;
    for (const char* n : {"filters", "blendMode", "cacheAsBitmap", "scale9Grid"})
        if (vm_.sameName(name, QLatin1String(n))) return true;
    return false;
}

bool ButtonHost::getProperty(Object* o, const QString& name, Value& out) {
    Timeline* owner = nullptr;
    DisplayObject* d = button(o, &owner);
    if (!d) return false;
    if (isEffect(name)) return effects_.get(d, owner->movie(), name, out);
    QString k = name.toLower();
    const Matrix& m = d->matrix;
    if (k == "_x") return out = m.tx / kTwips, true;
    if (k == "_y") return out = m.ty / kTwips, true;
    if (k == "_xscale") return out = std::hypot(m.a, m.b) * 100, true;
    if (k == "_yscale") return out = std::hypot(m.c, m.d) * 100, true;
    if (k == "_rotation") return out = std::atan2(m.b, m.a) * 180 / std::numbers::pi, true;
    if (k == "_alpha") return out = d->colorTransform.aMul * 100.0 / 256, true;
    if (k == "_visible") return out = d->visible, true;
    if (k == "_name") return out = QString::fromStdString(d->name), true;
    if (k == "_parent") return out = host_.objectFor(*owner), true;
    if (k == "_root" || k == "_level0") return out = host_.root(), true;
    if (k == "_width" || k == "_height") {
        QRectF box = host_.geometry().geometry().bounds(*d, ColorMath::toQt(m));
        return out = (k == "_width" ? box.width() : box.height()) / kTwips, true;
    }
    if (k == "_target") {
        QString base = host_.slashPath(*owner);
        return out = (base == "/" ? QString() : base) + "/" + QString::fromStdString(d->name), true;
    }
    if (k == "_xmouse" || k == "_ymouse") {
        QTransform toLocal = (ColorMath::toQt(m) * DisplayGeometry::toStage(*owner)).inverted();
        QPointF p = toLocal.map(host_.geometry().mouse());
        return out = (k == "_xmouse" ? p.x() : p.y()) / kTwips, true;
    }
    if (k == "_highquality") return out = 1.0, true;
    if (k == "_quality") return out = "HIGH", true;
    if (k == "_focusrect") {
        KeyboardFocus& focus = host_.focus();
        auto* ref = static_cast<Ref*>(o->clip);
        return out =
                   focus.rectShared() ? focus.rootRect() : KeyboardFocus::rectValue(ref->focusRect),
               true;
    }
    if (k == "tabindex") {
        auto* ref = static_cast<Ref*>(o->clip);
        return out = ref->tabIndex ? Value(double(*ref->tabIndex)) : Value(), true;
    }
    const std::string utf8 = name.toStdString();
    for (DisplayObject& part : d->children)
        if (part.sprite && vm_.sameName(part.name, name, utf8))
            return out = host_.objectFor(*part.sprite), true;
    if (k == "trackasmenu") {
        auto* b = std::get_if<DefineButton>(owner->movie().character(d->characterId));
        return out = b && b->trackAsMenu, true;
    }
    return false;
}

bool ButtonHost::setProperty(Object* o, const QString& name, const Value& v) {
    DisplayObject* d = button(o);
    QString k = name.toLower();
    static const QStringList kWritable = {"_x",     "_y",       "_xscale", "_yscale",
                                          "_alpha", "_visible", "_name",   "_rotation"};
    static const QStringList kReadOnly = {"_target", "_parent", "_root",  "_xmouse",
                                          "_ymouse", "_width",  "_height"};
    if (!d) return false;
    if (isEffect(name)) return effects_.set(d, name, v);
    if (k == "tabindex") {
        static_cast<Ref*>(o->clip)->tabIndex = KeyboardFocus::tabIndexOf(vm_, v);
        return true;
    }
    if (k == "_focusrect") {
        if (host_.focus().rectShared())
            host_.focus().setShowsRect(v);
        else
            static_cast<Ref*>(o->clip)->focusRect = KeyboardFocus::ownRect(vm_, v);
        return true;
    }
    if (kReadOnly.contains(k)) return true;
    if (!kWritable.contains(k)) return false;
    if (k == "_visible") return d->visible = vm_.toBool(v), true;
    if (k == "_name") return d->name = vm_.toString(v).toStdString(), true;
    double n = vm_.toNumber(v);
    if (!std::isfinite(n)) return true;
    if (k == "_x") d->matrix.tx = int32_t(std::lround(std::clamp(n * kTwips, -2e9, 2e9)));
    if (k == "_y") d->matrix.ty = int32_t(std::lround(std::clamp(n * kTwips, -2e9, 2e9)));
    if (k == "_alpha") d->colorTransform.aMul = int16_t(std::clamp(n * 2.56, -32768.0, 32767.0));
    if (k == "_xscale" || k == "_yscale" || k == "_rotation")
        DisplayGeometry::setScaleOrRotation(d->matrix, k, n);
    return true;
}

bool ButtonHost::hasHandler(Timeline& owner, const DisplayObject& b, const char* method) {
    Object* o = existing(owner, b);
    if (!o) return false;
    Value handler = vm_.get(o, method);
    return handler.asObject() && handler.asObject()->isFunction();
}

void ButtonHost::callHandler(Timeline& owner, Depth depth, const char* method) {
    auto& list = owner.displayList();
    auto it = list.find(depth);
    if (it == list.end() || !isButton(owner, it->second)) return;
    Object* o = existing(owner, it->second);
    if (!o) return;
    Value handler = vm_.get(o, method);
    if (!handler.asObject() || !handler.asObject()->isFunction()) return;
    vm_.call(handler, o, {});
}

}  // namespace swf
