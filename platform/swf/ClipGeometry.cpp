#include "platform/swf/ClipGeometry.h"

#include <cmath>

#include "platform/swf/ColorMath.h"
#include "platform/swf/Limits.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Object.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

using avm1::arg;
using avm1::Value;

namespace {
constexpr double kTwips = 20;
// What getBounds reports for a clip that shows nothing: 0x7ffffff twips,
// and that number rounded to a float.
constexpr double kNoBounds = 6710886.35;
constexpr double kNoBoundsRounded = 6710886.4;

// The reference measures boxes in whole twips, the part beyond dropped.
double extent(const QRectF& box, bool width) {
    constexpr double kSlack = 1e-6;  // what float arithmetic loses below a whole twip
    return std::trunc((width ? box.width() : box.height()) + kSlack);
}

// `m` with its translation on whole units: halves away from zero, or to
// the even one.
QTransform withWholeTranslation(const QTransform& m, bool halvesToEven = false) {
    const auto whole = [halvesToEven](double v) {
        return halvesToEven ? std::nearbyint(v) : std::round(v);
    };
    return QTransform(m.m11(), m.m12(), m.m13(), m.m21(), m.m22(), m.m23(), whole(m.dx()),
                      whole(m.dy()), m.m33());
}

// The way back from a placement is a placement too: its translation on
// whole twips.
QTransform wayBack(const QTransform& m, bool* ok) {
    return withWholeTranslation(m.inverted(ok));
}

QRectF inverseMapped(const QTransform& m, const QRectF& r) {
    bool ok = false;
    QTransform back = m.inverted(&ok);
    return ok ? back.mapRect(r) : QRectF();
}
}  // namespace

bool ClipGeometry::get(Timeline& t, const QString& key, Value& out) {
    if (key == "_width" || key == "_height") {
        const DisplayObject* d = DisplayGeometry::placementOf(t);
        QTransform m = d ? ColorMath::toQt(d->matrix) : QTransform();
        out = extent(geometry_.contentBounds(t, m), key == "_width") / kTwips;
        return true;
    }
    if (key == "_xmouse" || key == "_ymouse") {
        QPointF p = mouseIn(t);
        out = std::round(key == "_xmouse" ? p.x() : p.y()) / kTwips;
        return true;
    }
    if (key == "_droptarget") {
        out = Value(dropTarget_);
        return true;
    }
    return false;
}

// The reference divides the new size by the clip's box turned by its
// rotation but not scaled, and the other side's current size by that box's
// other side: each scale answers for one side of the box on the parent,
// whichever way the clip is turned.
std::optional<std::vector<std::pair<QString, double>>> ClipGeometry::scalesFor(Timeline& t,
                                                                               const QString& key,
                                                                               double n) {
    bool width = key == "_width";
    if (!width && key != "_height") return std::nullopt;
    std::vector<std::pair<QString, double>> out;
    const DisplayObject* d = DisplayGeometry::placementOf(t);
    if (!d || !std::isfinite(n) || n < 0) return out;
    QTransform turned;
    turned.rotate(DisplayGeometry::scaleOrRotation(*d, "_rotation"));
    QRectF unscaled = geometry_.contentBounds(t, turned);
    double other = extent(geometry_.contentBounds(t, ColorMath::toQt(d->matrix)), !width) / kTwips;
    // Sizes are in pixels, as script reads them. A side the box does not
    // have scales to nothing: no size can be made of it.
    const double sides[] = {width ? n : other, width ? other : n};
    const double boxes[] = {extent(unscaled, true) / kTwips, extent(unscaled, false) / kTwips};
    const char* names[] = {"_xscale", "_yscale"};
    for (size_t i = 0; i < 2; ++i)
        out.emplace_back(names[i], boxes[i] > 0 ? sides[i] / boxes[i] * 100 : 0);
    return out;
}

bool ClipGeometry::call(Timeline& t, const QString& name, std::vector<Value>& args, Value& result) {
    if (name == "getBounds" || name == "getRect") {
        result = bounds(t, arg(args, 0));
    } else if (name == "hitTest") {
        result = hitTest(t, args);
    } else if (name == "localToGlobal") {
        mapPoint(arg(args, 0), DisplayGeometry::toStage(t));
    } else if (name == "globalToLocal") {
        bool ok = false;
        QTransform back = wayBack(DisplayGeometry::toStage(t), &ok);
        if (ok) mapPoint(arg(args, 0), back);
    } else if (name == "startDrag") {
        startDrag(t, args);
    } else if (name == "stopDrag") {
        if (dragged_) dropTarget_ = dropTarget(*dragged_);
        dragged_ = nullptr;
    } else {
        return false;
    }
    return true;
}

// The clip's placement on the screen stands on whole device pixels; the
// pointer, a device pixel, is read back through it, by a way back that is
// a placement too. A clip scaled to nothing has no way back: it reads the
// pointer's device pixel as its own twips, as the reference does.
QPointF ClipGeometry::mouseIn(const Timeline& t) const {
    const double device = viewScale_ / kTwips;
    // A placement half way between two pixels goes to the even one.
    const QTransform onPixels = withWholeTranslation(
        DisplayGeometry::toStage(t) * QTransform::fromScale(device, device), true);
    bool ok = false;
    QTransform back = wayBack(onPixels, &ok);
    return ok ? back.map(mouse_ * device) : mouse_ * device;
}

Value ClipGeometry::bounds(Timeline& t, const Value& space) {
    // A coordinate space is a clip; a path in text names none.
    Timeline* target = space.isUndefined() ? &t : space.isString() ? nullptr : resolve_(space, t);
    avm1::Object* out = vm_.newObject();
    DisplayGeometry::Box box;
    if (target) box = geometry_.contentExtent(t, DisplayGeometry::toStage(t));
    QRectF r = box ? inverseMapped(DisplayGeometry::toStage(*target), *box) : QRectF();
    bool empty = !box;
    if (vm_.version() >= 8) roundedNoBounds_ = true;
    double none = roundedNoBounds_ && target && target != &t ? kNoBoundsRounded : kNoBounds;
    const std::pair<const char*, double> sides[] = {
        {"xMin", r.left()}, {"xMax", r.right()}, {"yMin", r.top()}, {"yMax", r.bottom()}};
    for (const auto& [side, v] : sides) vm_.set(out, side, empty ? none : v / kTwips);
    return out;
}

QRectF ClipGeometry::stageBox(const Timeline& t) {
    return geometry_.contentBounds(t, DisplayGeometry::toStage(t));
}

Value ClipGeometry::hitTest(Timeline& t, std::vector<Value>& args) {
    if (args.empty()) return false;
    if (args.size() == 1) {
        Timeline* other = resolve_(args[0], t);
        if (!other) return false;
        QRectF a = stageBox(t), b = stageBox(*other);
        return !a.isNull() && !b.isNull() && a.intersects(b);
    }
    double x = vm_.toNumber(args[0]), y = vm_.toNumber(args[1]);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // The point is in the coordinates of the root holding the clip: its
    // own placement moves the point with everything it shows.
    const Timeline* top = &t;
    while (top->parent()) top = top->parent();
    QPointF p = DisplayGeometry::toStage(*top).map(QPointF(x * kTwips, y * kTwips));
    if (!vm_.toBool(arg(args, 2))) {
        // On the box's edge is on it, and a clip scaled to nothing is hit
        // at the point it collapsed to.
        DisplayGeometry::Box box = geometry_.contentExtent(t, DisplayGeometry::toStage(t));
        return box && p.x() >= box->left() && p.x() <= box->right() && p.y() >= box->top() &&
               p.y() <= box->bottom();
    }
    // The clip asked shows only through the mask script gave it; the masks
    // of the clips inside it are not looked at.
    if (const Timeline* mask = t.scriptMask();
        mask && !geometry_.hitsContent(*mask, DisplayGeometry::toStage(*mask), p, true))
        return false;
    return geometry_.hitsContent(t, DisplayGeometry::toStage(t), p, true);
}

void ClipGeometry::mapPoint(const Value& point, const QTransform& m) {
    avm1::Object* o = point.asObject();
    if (!o) return;
    // Only a point of its own numbers moves: inherited or other members
    // leave it as it was.
    const avm1::Property* px = o->find(vm_.key("x"));
    const avm1::Property* py = o->find(vm_.key("y"));
    bool numbers =
        px && py && !px->getter && !py->getter && px->value.isNumber() && py->value.isNumber();
    if (!numbers) return;
    double x = px->value.asNumber(), y = py->value.asNumber();
    // The point lands on whole twips, as positions do.
    QPointF p = m.map(QPointF(x * kTwips, y * kTwips));
    vm_.set(o, "x", std::round(p.x()) / kTwips);
    vm_.set(o, "y", std::round(p.y()) / kTwips);
}

void ClipGeometry::startDrag(Timeline& t, std::vector<Value>& args) {
    DisplayObject* d = DisplayGeometry::placementOf(t);
    if (!d || !t.parent()) return;
    dragged_ = &t;
    QPointF at(d->matrix.tx, d->matrix.ty);
    QPointF pointer =
        inverseMapped(DisplayGeometry::toStage(*t.parent()), QRectF(mouse_, QSizeF())).topLeft();
    dragOffset_ = vm_.toBool(arg(args, 0)) ? QPointF() : at - pointer;
    dragBounds_.reset();
    if (args.size() >= 5) {
        double l = vm_.toNumber(args[1]), top = vm_.toNumber(args[2]);
        double r = vm_.toNumber(args[3]), b = vm_.toNumber(args[4]);
        if (std::isfinite(l) && std::isfinite(top) && std::isfinite(r) && std::isfinite(b))
            dragBounds_ = QRectF(QPointF(l, top) * kTwips, QPointF(r, b) * kTwips).normalized();
    }
    follow();
}

void ClipGeometry::setMouse(QPointF twips) {
    mouse_ = twips;
    follow();
    // What lies under a dragged clip is found as the pointer moves it.
    if (dragged_) dropTarget_ = dropTarget(*dragged_);
}

void ClipGeometry::follow() {
    DisplayObject* d = dragged_ ? DisplayGeometry::placementOf(*dragged_) : nullptr;
    if (!d) return;
    QPointF pointer =
        inverseMapped(DisplayGeometry::toStage(*dragged_->parent()), QRectF(mouse_, QSizeF()))
            .topLeft();
    QPointF to = pointer + dragOffset_;
    if (dragBounds_) {
        to.setX(std::clamp(to.x(), dragBounds_->left(), dragBounds_->right()));
        to.setY(std::clamp(to.y(), dragBounds_->top(), dragBounds_->bottom()));
    }
    d->matrix.tx = int32_t(std::lround(to.x()));
    d->matrix.ty = int32_t(std::lround(to.y()));
}

void ClipGeometry::forget(const Timeline* t) {
    if (t == dragged_) dragged_ = nullptr;
}

QString ClipGeometry::dropTarget(const Timeline& dragged) {
    Timeline* under =
        root_ ? clipUnder(*root_, DisplayGeometry::toStage(*root_), dragged, 0) : nullptr;
    return under ? path_(*under) : QString();
}

// The topmost clip under the pointer that shows something there itself.
Timeline* ClipGeometry::clipUnder(Timeline& t, const QTransform& m, const Timeline& skip,
                                  int nesting) {
    if (nesting > Limits::kMaxInstanceNesting) return nullptr;
    auto& list = t.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DisplayObject& o = it->second;
        if (o.sprite.get() == &skip || !o.visible) continue;
        QTransform om = ColorMath::toQt(o.matrix) * m;
        if (o.sprite) {
            if (Timeline* inner = clipUnder(*o.sprite, om, skip, nesting + 1)) return inner;
            // Beneath what it holds, what script drew into the clip.
            if (geometry_.hitsContent(*o.sprite, om, mouse_, true)) return o.sprite.get();
        } else if (&t != root_ && geometry_.hits(o, om, mouse_, true)) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace swf
