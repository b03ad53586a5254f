#include "platform/swf/HitAreas.h"

#include "platform/swf/ColorMath.h"
#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/ScriptHost.h"
#include "platform/swf/TextFieldHost.h"
#include "platform/swf/avm1/ScriptError.h"

namespace swf {

namespace {
// The clip a script object stands for while it is on a display list.
Timeline* clipOf(avm1::Object* o) {
    if (!o || o->kind != avm1::ObjectKind::Clip || !o->clip) return nullptr;
    auto* t = static_cast<Timeline*>(o->clip);
    return t->detached() ? nullptr : t;
}
}  // namespace

void HitAreas::read(const std::vector<avm1::Object*>& clips) {
    areas_.clear();
    avm1::Vm& vm = script_.vm();
    for (avm1::Object* o : clips) {
        // An earlier getter may have taken this clip away.
        Timeline* clip = clipOf(o);
        if (!clip) continue;
        avm1::Value v;
        try {
            v = vm.get(o, "hitArea");
        } catch (const avm1::ScriptThrow&) {
            // A getter that throws leaves the clip its own shapes.
            continue;
        } catch (const avm1::ScriptAbort&) {
            continue;
        }
        if (v.isObject()) areas_[clip] = v;
    }
}

std::optional<bool> HitAreas::hits(const Timeline& clip, DisplayGeometry& geometry, QPointF at) {
    auto it = areas_.find(&clip);
    if (it == areas_.end()) return std::nullopt;
    avm1::Object* area = it->second.asObject();
    if (Timeline* t = clipOf(area)) {
        const DisplayObject* d = DisplayGeometry::placementOf(*t);
        if (!d || !t->parent()) return std::nullopt;
        if (t->masking()) return false;
        return geometry.hits(*d, DisplayGeometry::toStage(*t), at, true);
    }
    if (TextFieldState* f = TextFieldHost::field(area)) {
        DisplayObject* d = script_.texts().displayOf(*f);
        if (!d || !f->owner || f->owner->detached()) return std::nullopt;
        // A field is hit on its whole box.
        QTransform m = ColorMath::toQt(d->matrix) * DisplayGeometry::toStage(*f->owner);
        bool invertible = false;
        QPointF p = m.inverted(&invertible).map(at);
        const Rect& box = f->bounds;
        return invertible && p.x() >= box.xMin && p.x() <= box.xMax && p.y() >= box.yMin &&
               p.y() <= box.yMax;
    }
    return std::nullopt;
}

}  // namespace swf
