#include "platform/swf/DisplayGeometry.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/swf/ClipBitmaps.h"
#include "platform/swf/ClipDrawing.h"
#include "platform/swf/ColorMath.h"
#include "platform/swf/Limits.h"
#include "platform/swf/PaintBuilder.h"
#include "platform/swf/TextFieldState.h"
#include "platform/swf/Timeline.h"

namespace swf {

namespace {
QRectF box(const Rect& r) {
    return QRectF(r.xMin, r.yMin, r.xMax - r.xMin, r.yMax - r.yMin);
}

// A rectangle mapped keeps its corners: a point is on the box when it is on
// the mapped polygon, which an axis-aligned union would overstate.
bool onBox(const QRectF& r, const QTransform& t, QPointF p) {
    if (r.isNull()) return false;
    bool invertible = false;
    QTransform back = t.inverted(&invertible);
    return invertible && r.contains(back.map(p));
}
// The reference maps a box's corners onto whole twips, each to the nearest.
QRectF toTwips(const QTransform& t, const QRectF& r) {
    QRectF m = t.mapRect(r);
    QPointF topLeft(std::round(m.left()), std::round(m.top()));
    QPointF bottomRight(std::round(m.right()), std::round(m.bottom()));
    return QRectF(topLeft, bottomRight);
}
// An object's own box, empty when it shows nothing, mapped.
DisplayGeometry::Box mapped(const QTransform& t, const QRectF& own) {
    if (own.isNull()) return std::nullopt;
    return toTwips(t, own);
}
// The reference composes a child's placement with its parent's and keeps
// the translation of each step in whole twips, as a placement is kept.
QTransform placedIn(const Matrix& m, const QTransform& t) {
    QTransform c = ColorMath::toQt(m) * t;
    return QTransform(c.m11(), c.m12(), c.m13(), c.m21(), c.m22(), c.m23(), std::round(c.dx()),
                      std::round(c.dy()), c.m33());
}
// Boxes of no size join in too, which Qt's union leaves out.
void join(DisplayGeometry::Box& out, const DisplayGeometry::Box& r) {
    if (!r) return;
    if (!out) {
        out = r;
        return;
    }
    out = QRectF(QPointF(std::min(out->left(), r->left()), std::min(out->top(), r->top())),
                 QPointF(std::max(out->right(), r->right()), std::max(out->bottom(), r->bottom())));
}
// A timeline's list names the characters of its own movie, which a movie
// loaded into a clip brings; the outer one is back once it is measured.
struct InMovie {
    InMovie(const Movie*& current, const Movie& movie) : current(current), outer(current) {
        current = &movie;
    }
    ~InMovie() { current = outer; }
    InMovie(const InMovie&) = delete;
    InMovie& operator=(const InMovie&) = delete;
    const Movie*& current;
    const Movie* outer = nullptr;
};
}  // namespace

DisplayGeometry::Box DisplayGeometry::extent(const DisplayObject& o, const QTransform& t,
                                             int nesting) {
    const Character* c = current_->character(o.characterId);
    if (nesting > Limits::kMaxInstanceNesting) return std::nullopt;
    // A field's box is its own, which script may have resized.
    if (o.textField) return mapped(t, box(o.textField->bounds));
    if (!c && !o.sprite) return std::nullopt;
    if (o.sprite) return contentExtent(*o.sprite, t, nesting + 1);
    if (auto* s = std::get_if<DefineShape>(c)) return mapped(t, box(s->bounds));
    if (auto* m = std::get_if<DefineMorphShape>(c)) {
        double r = o.ratio / 65535.0;
        QRectF a = box(m->startBounds), b = box(m->endBounds);
        return mapped(t, QRectF(a.topLeft() * (1 - r) + b.topLeft() * r,
                                a.bottomRight() * (1 - r) + b.bottomRight() * r));
    }
    if (auto* x = std::get_if<DefineText>(c)) return mapped(t, box(x->bounds));
    if (auto* e = std::get_if<DefineEditText>(c)) return mapped(t, box(e->bounds));
    Box out;
    for (const DisplayObject& part : o.children)
        join(out, extent(part, placedIn(part.matrix, t), nesting + 1));
    return out;
}

DisplayGeometry::Box DisplayGeometry::contentExtent(const Timeline& timeline, const QTransform& t,
                                                    int nesting) {
    InMovie in(current_, timeline.movie());
    Box out;
    if (ClipDrawing* d = timeline.drawing()) join(out, mapped(t, d->bounds()));
    if (ClipBitmaps* b = timeline.bitmaps()) join(out, mapped(t, b->bounds()));
    for (const auto& [depth, child] : timeline.displayList())
        join(out, extent(child, placedIn(child.matrix, t), nesting));
    return out;
}

bool DisplayGeometry::hits(const DisplayObject& o, const QTransform& t, QPointF p, bool shape,
                           int nesting) {
    if (nesting > Limits::kMaxInstanceNesting) return false;
    if (o.sprite) return hitsContent(*o.sprite, t, p, shape, nesting + 1);
    if (!o.children.empty()) {
        for (const DisplayObject& part : o.children)
            if (hits(part, ColorMath::toQt(part.matrix) * t, p, shape, nesting + 1)) return true;
        return false;
    }
    return hitsCharacter(o.characterId, o.ratio, t, p, shape);
}

bool DisplayGeometry::hitsContent(const Timeline& timeline, const QTransform& t, QPointF p,
                                  bool shape, int nesting) {
    InMovie in(current_, timeline.movie());
    if (ClipDrawing* d = timeline.drawing(); d && !d->empty()) {
        if (shape ? hitsShape(d->shape(), t, p, true) : onBox(d->bounds(), t, p)) return true;
    }
    if (ClipBitmaps* b = timeline.bitmaps(); b && !b->bounds().isNull() && onBox(b->bounds(), t, p))
        return true;
    // By shape, a clip layer is not hit itself, and what it clips is hit
    // only where the layer's shapes are too.
    std::vector<const DisplayObject*> layers;
    for (const auto& [depth, child] : timeline.displayList()) {
        while (!layers.empty() && depth > layers.back()->clipDepth) layers.pop_back();
        if (shape && child.clipDepth) {
            layers.push_back(&child);
            continue;
        }
        if (!hits(child, ColorMath::toQt(child.matrix) * t, p, shape, nesting)) continue;
        bool shown = std::all_of(layers.begin(), layers.end(), [&](const DisplayObject* layer) {
            return hits(*layer, ColorMath::toQt(layer->matrix) * t, p, true, nesting);
        });
        if (shown) return true;
    }
    return false;
}

bool DisplayGeometry::hitsButton(const Timeline& owner, const DisplayObject& button,
                                 const QTransform& t, QPointF p) {
    InMovie in(current_, owner.movie());
    auto* b = std::get_if<DefineButton>(current_->character(button.characterId));
    if (!b) return false;
    for (const ButtonRecord& r : b->records)
        if ((r.states & 0x08) &&
            hitsCharacter(r.characterId, 0, ColorMath::toQt(r.matrix) * t, p, true))
            return true;
    return false;
}

bool DisplayGeometry::hitsCharacter(uint16_t id, uint16_t ratio, const QTransform& t, QPointF p,
                                    bool shape, int nesting) {
    const Character* c = current_->character(id);
    if (!c || nesting > Limits::kMaxInstanceNesting) return false;
    if (auto* s = std::get_if<DefineShape>(c))
        return shape ? hitsShape(cache_.shape(*s), t, p, true) : onBox(box(s->bounds), t, p);
    if (auto* m = std::get_if<DefineMorphShape>(c))
        return hitsShape(cache_.morph(*m, ratio), t, p, shape);
    if (auto* x = std::get_if<DefineText>(c))
        return shape ? hitsGlyphs(*x, t, p) : onBox(box(x->bounds), t, p);
    if (auto* e = std::get_if<DefineEditText>(c)) return onBox(box(e->bounds), t, p);
    if (auto* s = std::get_if<SpriteDef>(c)) {
        // A sprite in a button's hit state: its first frame's shapes.
        for (const FrameItem& item : s->timeline.frames.front()) {
            auto* place = std::get_if<PlaceObject>(&item);
            if (!place || !place->characterId) continue;
            QTransform m = ColorMath::toQt(place->matrix.value_or(Matrix{})) * t;
            if (hitsCharacter(*place->characterId, 0, m, p, shape, nesting + 1)) return true;
        }
    }
    return false;
}

// Static text is hit on its glyphs' outlines, laid out as they are drawn;
// a glyph of a font without outlines on its advance and the text's height.
bool DisplayGeometry::hitsGlyphs(const DefineText& text, const QTransform& t, QPointF p) {
    bool invertible = false;
    QPointF local = (ColorMath::toQt(text.matrix) * t).inverted(&invertible).map(p);
    if (!invertible) return false;
    const DefineFont* f = nullptr;
    double x = 0, y = 0, height = 0;
    for (const TextRecord& r : text.records) {
        if (r.fontId) {
            const Character* c = current_->character(*r.fontId);
            f = c ? std::get_if<DefineFont>(c) : nullptr;
        }
        if (r.height) height = *r.height;
        if (r.xOffset) x = *r.xOffset;
        if (r.yOffset) y = *r.yOffset;
        for (const GlyphEntry& g : r.glyphs) {
            const auto* paths = f ? &cache_.glyphs(*f) : nullptr;
            double scale = f ? height / f->emSize() : 0;
            QPointF inGlyph = scale > 0 ? (local - QPointF(x, y)) / scale : QPointF();
            if (paths && g.index < paths->size() && !(*paths)[g.index].isEmpty()) {
                if ((*paths)[g.index].contains(inGlyph)) return true;
            } else if (f && QRectF(x, y - height, g.advance, height).contains(local)) {
                return true;
            }
            x += g.advance;
        }
    }
    return false;
}

bool DisplayGeometry::hitsShape(const CompiledShape& s, const QTransform& t, QPointF p,
                                bool shape) {
    bool invertible = false;
    QPointF local = t.inverted(&invertible).map(p);
    if (!invertible) return false;
    if (!shape) return s.bounds.contains(local);
    for (const ShapePart& part : s.parts) {
        if (!part.stroke) {
            if (part.path.contains(local)) return true;
            continue;
        }
        // A line is hit where it is drawn, its caps and joins included.
        QPen pen = PaintBuilder::pen(part.line, CxForm{}, 1);
        pen.setCosmetic(false);
        pen.setWidthF(std::max<double>(part.line.width, 20));
        if (QPainterPathStroker(pen).createStroke(part.path).contains(local)) return true;
    }
    return false;
}

const DisplayObject* DisplayGeometry::placementOf(const Timeline& timeline) {
    return placementOf(const_cast<Timeline&>(timeline));
}

// Asked on every property script reads or writes: the depth the clip was
// last found at is tried first, and the list searched only when it moved.
DisplayObject* DisplayGeometry::placementOf(Timeline& timeline) {
    Timeline* parent = timeline.parent();
    if (!parent) return &timeline.placeRoot();
    auto& list = parent->displayList();
    const auto holds = [&timeline](DisplayObject& o) -> DisplayObject* {
        if (o.sprite.get() == &timeline) return &o;
        for (DisplayObject& part : o.children)
            if (part.sprite.get() == &timeline) return &part;
        return nullptr;
    };
    if (auto hinted = list.find(timeline.placedAtHint()); hinted != list.end())
        if (DisplayObject* found = holds(hinted->second)) return found;
    for (auto& [depth, o] : list) {
        if (DisplayObject* found = holds(o)) {
            timeline.setPlacedAtHint(depth);
            return found;
        }
    }
    return nullptr;
}

// The reference composes placements from the clip outwards and keeps each
// step's translation in whole twips, as matrices are kept in the file.
QTransform DisplayGeometry::toStage(const Timeline& timeline) {
    QTransform m;
    for (const Timeline* at = &timeline; at; at = at->parent()) {
        const DisplayObject* d = at->parent() ? placementOf(*at) : at->rootPlacement();
        if (!d) continue;
        m = m * ColorMath::toQt(d->matrix);
        // A clip in a button's part stands where the button puts the part.
        if (const Timeline* parent = at->parent())
            for (const auto& [depth, o] : parent->displayList())
                for (const DisplayObject& part : o.children)
                    if (part.sprite.get() == at) m = m * ColorMath::toQt(o.matrix);
        m.setMatrix(m.m11(), m.m12(), m.m13(), m.m21(), m.m22(), m.m23(), std::round(m.dx()),
                    std::round(m.dy()), m.m33());
    }
    return m;
}

void DisplayGeometry::setScaleOrRotation(Matrix& m, const QString& property, double value) {
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    double r = std::atan2(m.b, m.a);
    if (property == "_xscale") sx = value / 100;
    if (property == "_yscale") sy = value / 100;
    if (property == "_rotation") r = value * std::numbers::pi / 180;
    // Read back from the matrix alone, these stay unrounded so script reads
    // the numbers it wrote.
    m.a = sx * std::cos(r);
    m.b = sx * std::sin(r);
    m.c = -sy * std::sin(r);
    m.d = sy * std::cos(r);
}

// The reference keeps a clip's matrix in the file's 16.16 fixed point, so
// a quarter turn has no stray cosine and sizes come out in whole twips;
// the clip keeps the scale and turn script gave for reading back.
void DisplayGeometry::setScaledRotation(Matrix& m, double sx, double sy, double r) {
    constexpr double kFixed = 65536;
    // Script may ask for an infinite scale or turn: the matrix keeps what
    // its 16.16 numbers can hold, and nothing for what has no value.
    const auto fixed = [](double v) {
        return std::isnan(v) ? 0 : std::round(std::clamp(v, -32768.0, 32768.0) * kFixed) / kFixed;
    };
    m.a = fixed(sx * std::cos(r));
    m.b = fixed(sx * std::sin(r));
    m.c = fixed(-sy * std::sin(r));
    m.d = fixed(sy * std::cos(r));
}

double DisplayGeometry::scaleOrRotation(const DisplayObject& o, const QString& property) {
    const Matrix& m = o.matrix;
    if (property == "_xscale") return o.scaleKnown ? o.xScale : std::hypot(m.a, m.b) * 100;
    if (property == "_yscale") return o.scaleKnown ? o.yScale : std::hypot(m.c, m.d) * 100;
    return o.scaleKnown ? o.rotation : std::atan2(m.b, m.a) * 180 / std::numbers::pi;
}

// Rotations are kept from -180 to 180 degrees, both ends as given; an
// infinite one is no angle.
void DisplayGeometry::setScaleOrRotation(DisplayObject& o, const QString& property, double value) {
    if (!o.scaleKnown) {
        o.xScale = scaleOrRotation(o, "_xscale");
        o.yScale = scaleOrRotation(o, "_yscale");
        o.rotation = scaleOrRotation(o, "_rotation");
        o.scaleKnown = true;
    }
    if (property == "_xscale") o.xScale = value;
    if (property == "_yscale") o.yScale = value;
    if (property == "_rotation") {
        double r = std::fmod(value, 360);
        if (r > 180) r -= 360;
        if (r < -180) r += 360;
        o.rotation = r;
    }
    setScaledRotation(o.matrix, o.xScale / 100, o.yScale / 100,
                      o.rotation * std::numbers::pi / 180);
}

}  // namespace swf
