#include "platform/swf/ObjectBounds.h"

#include <algorithm>

#include "platform/swf/ClipBitmaps.h"
#include "platform/swf/ClipDrawing.h"
#include "platform/swf/ColorMath.h"
#include "platform/swf/Limits.h"
#include "platform/swf/Timeline.h"

namespace swf {

QRectF ObjectBounds::shapeBox(const CompiledShape& s) {
    double half = 0;
    for (const ShapePart& part : s.parts) {
        if (!part.stroke) continue;
        double reach =
            part.line.join == JoinStyle::Miter ? std::max(1.5, part.line.miterLimit) : 1.5;
        half = std::max(half, part.line.width / 2.0 * reach);
    }
    return s.bounds.adjusted(-half, -half, half, half);
}

// What a timeline shows: script's drawing and bitmaps, and its children.
QRectF ObjectBounds::content(const Timeline& timeline, const QTransform& t, int nesting) {
    QRectF out;
    if (ClipDrawing* d = timeline.drawing(); d && !d->empty()) out = t.mapRect(d->bounds());
    if (ClipBitmaps* b = timeline.bitmaps()) {
        QRectF r = b->bounds();
        if (!r.isNull()) out |= t.mapRect(r);
    }
    for (const auto& [depth, child] : timeline.displayList())
        out |= of(child, ColorMath::toQt(child.matrix) * t, nesting + 1);
    return out;
}

QRectF ObjectBounds::of(const DisplayObject& o, const QTransform& t, int nesting) {
    const Character* c = movie_.character(o.characterId);
    // Clips script made have a timeline and no character.
    if ((!c && !o.sprite) || nesting > Limits::kMaxInstanceNesting) return {};
    if (!c) return content(*o.sprite, t, nesting);
    if (auto* s = std::get_if<DefineShape>(c)) return t.mapRect(shapeBox(cache_.shape(*s)));
    if (auto* m = std::get_if<DefineMorphShape>(c))
        return t.mapRect(shapeBox(cache_.morph(*m, o.ratio)));
    if (auto* x = std::get_if<DefineText>(c)) return t.mapRect(box(x->bounds));
    if (auto* e = std::get_if<DefineEditText>(c)) return t.mapRect(box(e->bounds));
    if (auto* v = std::get_if<VideoDef>(c))
        return t.mapRect(QRectF(0, 0, v->stream.width * 20.0, v->stream.height * 20.0));
    QRectF out;
    if (o.sprite) out = content(*o.sprite, t, nesting);
    for (const DisplayObject& part : o.children)
        out |= of(part, ColorMath::toQt(part.matrix) * t, nesting + 1);
    return out;
}

}  // namespace swf
