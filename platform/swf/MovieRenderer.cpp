#include "platform/swf/MovieRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/swf/BlendCompositor.h"
#include "platform/swf/ClipBitmaps.h"
#include "platform/swf/ClipDrawing.h"
#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/EdgePadding.h"
#include "platform/swf/FilterPainter.h"
#include "platform/swf/Limits.h"
#include "platform/swf/PaintBuilder.h"
#include "platform/swf/ScalingGrid.h"
#include "platform/swf/StrokeCaps.h"
#include "platform/swf/TextFieldState.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/BitmapSurface.h"

namespace swf {

MovieRenderer::MovieRenderer(std::shared_ptr<const Movie> movie)
    : movie_(std::move(movie)),
      current_(movie_.get()),
      text_(*movie_, cache_),
      bounds_(*movie_, cache_) {}

// Text and bounds read fonts and characters from the movie being drawn; a
// loaded movie gets its own, made when first drawn.
TextPainter& MovieRenderer::text() {
    if (current_ == movie_.get()) return text_;
    auto& made = otherTexts_[current_];
    if (!made) made = std::make_unique<TextPainter>(*current_, cache_);
    return *made;
}

ObjectBounds& MovieRenderer::bounds() {
    if (current_ == movie_.get()) return bounds_;
    auto& made = otherBounds_[current_];
    if (!made) made = std::make_unique<ObjectBounds>(*current_, cache_);
    return *made;
}

void MovieRenderer::render(QPainter& p, const MoviePlayer& player, const QRectF& target) {
    bool onImage = p.device() && p.device()->devType() == QInternal::Image;
    if (!onImage && readsBackdrop(player.root().displayList(), 0))
        return renderOnImage(p, player, target);
    p.save();
    // A movie loaded into level 0 brings its own background.
    p.fillRect(target, ColorMath::toQColor(player.root().movie().background()));
    p.setRenderHint(QPainter::Antialiasing, high_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, high_);
    p.setTransform(player.stageToWindow(target), true);
    stageToDevice_ = p.transform();
    viewScale_ =
        std::sqrt(std::abs(p.transform().determinant())) * 20 * p.device()->devicePixelRatioF();
    filterBudget_ = Limits::kMaxFilterWorkPerFrame;
    layerBudget_ = Limits::kMaxLayerPixelsPerFrame;
    drawn_ = 0;
    current_ = &player.root().movie();
    // The root's own placement moves level 0 only.
    p.save();
    CxForm rootColor;
    if (const DisplayObject* placed = player.root().rootPlacement()) {
        p.setTransform(ColorMath::toQt(placed->matrix), true);
        rootColor = ColorMath::toCx(placed->colorTransform);
    }
    drawList(p, player.root().displayList(), rootColor);
    p.restore();
    // The movies loaded into levels lie over it, the higher levels on top.
    for (const Timeline* level : player.levels()) {
        current_ = &level->movie();
        drawList(p, level->displayList(), CxForm{});
    }
    current_ = movie_.get();
    p.restore();
    layers_.nextFrame();
    filtered_.nextFrame();
    std::erase_if(scriptImages_, [](const auto& kept) { return kept.second.surface.expired(); });
}

// Blend modes that work on the pixels beneath need them in an image: a
// frame that has them is drawn on one, then copied to the painter's device.
void MovieRenderer::renderOnImage(QPainter& p, const MoviePlayer& player, const QRectF& target) {
    QRect device = p.transform().mapRect(target).toAlignedRect();
    qreal ratio = p.device()->devicePixelRatioF();
    QImage frame(device.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    QPainter q(&frame);
    render(q, player, p.transform().mapRect(target).translated(-device.topLeft()));
    q.end();
    p.save();
    p.resetTransform();
    p.drawImage(device.topLeft(), frame);
    p.restore();
}

bool MovieRenderer::readsBackdrop(const List& list, int nesting) {
    if (nesting > Limits::kMaxInstanceNesting) return false;
    for (const auto& [depth, o] : list) {
        if (BlendCompositor::readsBackdrop(BlendCompositor::fromFile(o.blendMode))) return true;
        if (o.sprite && readsBackdrop(o.sprite->displayList(), nesting + 1)) return true;
        for (const DisplayObject& part : o.children)
            if (BlendCompositor::readsBackdrop(BlendCompositor::fromFile(part.blendMode)))
                return true;
    }
    return false;
}

void MovieRenderer::drawTimeline(QPainter& p, const Timeline& t, const CxForm& cx) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, high_);
    viewScale_ = std::sqrt(std::abs(p.transform().determinant())) * 20;
    filterBudget_ = Limits::kMaxFilterWorkPerFrame;
    layerBudget_ = Limits::kMaxLayerPixelsPerFrame;
    drawn_ = 0;
    if (ClipDrawing* d = t.drawing(); d && !d->empty()) drawShape(p, d->shape(), cx);
    drawList(p, t.displayList(), cx, t.bitmaps());
    p.restore();
    // Each drawing counts as a frame for the pictures kept.
    layers_.nextFrame();
    filtered_.nextFrame();
    std::erase_if(scriptImages_, [](const auto& kept) { return kept.second.surface.expired(); });
}

void MovieRenderer::drawTextField(QPainter& p, const TextFieldState& field, const CxForm& cx) {
    const Movie* outer = current_;
    if (field.owner) current_ = &field.owner->movie();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, high_);
    viewScale_ = std::sqrt(std::abs(p.transform().determinant())) * 20;
    text().drawField(p, field, cx);
    p.restore();
    current_ = outer;
}

bool MovieRenderer::spend() {
    return ++drawn_ <= Limits::kMaxDrawnObjects;
}

// Objects draw in depth order. A clip layer masks the depths above it up to
// its clip depth; masks nest, each one narrowing the clip.
void MovieRenderer::drawList(QPainter& p, const List& list, const CxForm& cx,
                             ClipBitmaps* bitmaps) {
    std::vector<uint16_t> clipEnds;
    // Attached bitmaps below `to` not drawn yet are, under the masks open.
    int64_t from = INT64_MIN;
    auto bitmapsBelow = [&](int64_t to) {
        if (bitmaps && to > from) bitmaps->draw(p, cx, high_, from, to);
        from = std::max(from, to);
    };
    for (const auto& [depth, o] : list) {
        while (!clipEnds.empty() && depth > clipEnds.back()) {
            bitmapsBelow(int64_t(clipEnds.back()) + 1);
            p.restore();
            clipEnds.pop_back();
        }
        bitmapsBelow(depth);
        if (!spend()) break;
        if (!o.visible) continue;
        if (o.sprite && o.sprite->masking()) continue;  // a script's mask shows only through
        if (o.clipDepth == 0) {
            if (o.sprite && o.sprite->scriptMask())
                drawMasked(p, o, cx);
            else
                drawObject(p, o, cx);
            continue;
        }
        p.save();
        QPainterPath area = clipPath(o, QTransform(), 0);
        p.setClipPath(ColorMath::toQt(o.matrix).map(area), Qt::IntersectClip);
        clipEnds.push_back(o.clipDepth);
    }
    while (!clipEnds.empty()) {
        bitmapsBelow(int64_t(clipEnds.back()) + 1);
        p.restore();
        clipEnds.pop_back();
    }
    bitmapsBelow(INT64_MAX);
}

// A clip masked by script shows through its mask's shapes where the mask
// is on the stage, wherever the two clips sit in the tree.
void MovieRenderer::drawMasked(QPainter& p, const DisplayObject& o, const CxForm& cx) {
    const Timeline& mask = *o.sprite->scriptMask();
    const DisplayObject* placed = mask.parent() ? DisplayGeometry::placementOf(mask) : nullptr;
    if (!placed) return drawObject(p, o, cx);
    QPainterPath area = clipPath(*placed, DisplayGeometry::toStage(mask), 0);
    p.save();
    QTransform current = p.transform();
    p.setTransform(stageToDevice_);
    p.setClipPath(area, Qt::IntersectClip);
    p.setTransform(current);
    drawObject(p, o, cx);
    p.restore();
}

void MovieRenderer::drawObject(QPainter& p, const DisplayObject& o, const CxForm& parent) {
    if (o.scrollRect || o.opaqueBackground) return drawFramed(p, o, parent);
    drawContent(p, o, parent);
}

// A scroll rectangle shows that part of the object's space at its origin,
// cut to the rectangle's size; an opaque background fills the window, or
// the object's box, beneath it.
void MovieRenderer::drawFramed(QPainter& p, const DisplayObject& o, const CxForm& parent) {
    QTransform m = ColorMath::toQt(o.matrix);
    if (!m.isInvertible()) return;  // flattened to nothing
    p.save();
    QRectF frame;
    QTransform scroll;
    if (o.scrollRect) {
        const Rect& r = *o.scrollRect;
        frame = QRectF(0, 0, double(r.xMax) - r.xMin, double(r.yMax) - r.yMin);
        QPainterPath window;
        window.addRect(frame);
        p.setClipPath(m.map(window), Qt::IntersectClip);
        scroll = QTransform::fromTranslate(-double(r.xMin), -double(r.yMin));
    } else {
        frame = bounds_.of(o, QTransform());
    }
    QTransform outer = p.transform();
    if (o.opaqueBackground) {
        uint32_t rgb = *o.opaqueBackground;
        p.setTransform(m * outer);
        p.fillRect(frame, QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)));
    }
    // The object applies its own matrix after the scroll's offset.
    p.setTransform(m.inverted() * scroll * m * outer);
    drawContent(p, o, parent);
    p.restore();
}

void MovieRenderer::drawContent(QPainter& p, const DisplayObject& o, const CxForm& parent) {
    if (o.textField) return drawField(p, o, parent);
    // Clips script made empty have no character, only their timeline.
    static const Character kEmptyClip = SpriteDef{};
    const Character* c =
        o.sprite && !o.characterId ? &kEmptyClip : current_->character(o.characterId);
    if (!c) return;  // an undefined character draws nothing
    CxForm cx = ColorMath::compose(parent, ColorMath::toCx(o.colorTransform));
    if (cx.mul[3] <= 0 && cx.add[3] <= 0) return;  // fully transparent
    if (needsLayer(o)) return drawLayered(p, o, *c, cx);
    drawPlain(p, o, *c, cx);
}

void MovieRenderer::drawPlain(QPainter& p, const DisplayObject& o, const Character& c,
                              const CxForm& cx) {
    const Rect* grid = o.scalingGrid ? &*o.scalingGrid : current_->scalingGrid(o.characterId);
    if (grid && (o.sprite || !o.children.empty()) && drawGridded(p, o, c, cx, *grid)) return;
    p.save();
    p.setTransform(ColorMath::toQt(o.matrix) * p.transform());
    drawCharacter(p, o, c, cx);
    p.restore();
}

// Fields draw what they hold now, which script may have changed; they
// are drawn straight, without layers of their own.
void MovieRenderer::drawField(QPainter& p, const DisplayObject& o, const CxForm& parent) {
    CxForm cx = ColorMath::compose(parent, ColorMath::toCx(o.colorTransform));
    if (cx.mul[3] <= 0 && cx.add[3] <= 0) return;
    p.save();
    p.setTransform(ColorMath::toQt(o.matrix) * p.transform());
    text().drawField(p, *o.textField, cx);
    p.restore();
}

// A sprite or button with a scaling grid is drawn once per part of the grid.
bool MovieRenderer::drawGridded(QPainter& p, const DisplayObject& o, const Character& c,
                                const CxForm& cx, const Rect& grid) {
    double sx = 1, sy = 1;
    QTransform unscaled = ScalingGrid::unscaled(ColorMath::toQt(o.matrix), sx, sy);
    QRectF splitter(grid.xMin, grid.yMin, grid.xMax - grid.xMin, grid.yMax - grid.yMin);
    auto cells = ScalingGrid::cells(gridBounds(o), splitter, sx, sy);
    if (cells.empty()) return false;
    QTransform parent = p.transform();
    for (const ScalingGrid::Cell& cell : cells) {
        p.save();
        p.setTransform(cell.map * unscaled * parent);
        p.setClipRect(cell.clip, Qt::IntersectClip);
        drawCharacter(p, o, c, cx);
        p.restore();
    }
    return true;
}

// What a grid cuts: the declared bounds of the shapes inside, lines
// included, and the boxes of everything else.
QRectF MovieRenderer::gridBounds(const DisplayObject& o) {
    QRectF out;
    auto add = [&](const DisplayObject& child) {
        QTransform m = ColorMath::toQt(child.matrix);
        const Character* c = current_->character(child.characterId);
        if (auto* s = c ? std::get_if<DefineShape>(c) : nullptr) {
            const Rect& b = s->bounds;
            out |= m.mapRect(QRectF(b.xMin, b.yMin, b.xMax - b.xMin, b.yMax - b.yMin));
        } else {
            out |= bounds().of(child, m);
        }
    };
    if (o.sprite)
        for (const auto& [depth, child] : o.sprite->displayList()) add(child);
    for (const DisplayObject& part : o.children) add(part);
    return out;
}

bool MovieRenderer::needsLayer(const DisplayObject& o) {
    return BlendCompositor::fromFile(o.blendMode) != BlendMode::Normal ||
           (o.filters && !o.filters->filters.empty());
}

// An object with a blend mode or filters is drawn into a picture of its own,
// in device pixels, however many there are to a logical one; the filters
// work on that picture, which is then blended onto what lies beneath.
// Objects without a timeline of their own keep their picture while they are
// drawn the same way.
void MovieRenderer::drawLayered(QPainter& p, const DisplayObject& o, const Character& c,
                                const CxForm& cx) {
    BlendMode mode = BlendCompositor::fromFile(o.blendMode);
    // Alpha and erase act on a layer's alpha; the stage has none to change.
    if ((mode == BlendMode::Alpha || mode == BlendMode::Erase) && layerNesting_ == 0) return;
    qreal ratio = p.device()->devicePixelRatioF();
    QTransform t = ColorMath::toQt(o.matrix) * p.transform() * QTransform::fromScale(ratio, ratio);
    bool still = !o.sprite && o.children.empty();
    LayerCache::Key key = LayerCache::keyOf(&c, t, cx, high_, layerVariant(o));
    QPoint at;
    bool seenBefore = false;
    const QImage* kept = still ? filtered_.find(key, at, seenBefore) : nullptr;
    if (kept) return BlendCompositor::compose(p, *kept, at, mode, ratio);
    int margin = o.filters ? FilterPainter(viewScale_).reach(o.filters->filters) : 0;
    QRect area = layerArea(p, o, t, margin);
    if (area.isEmpty()) return;
    qint64 pixels = qint64(area.width()) * area.height();
    if (pixels > layerBudget_) return drawPlain(p, o, c, cx);  // past the frame's budget
    layerBudget_ -= pixels;
    QImage layer = drawLayer(p, o, c, cx, area);
    if (o.filters) FilterPainter(viewScale_).apply(layer, o.filters->filters, filterBudget_);
    BlendCompositor::compose(p, layer, area.topLeft(), mode, ratio);
    if (still) filtered_.store(key, std::move(layer), area.topLeft());
}

QImage MovieRenderer::drawLayer(const QPainter& p, const DisplayObject& o, const Character& c,
                                const CxForm& cx, const QRect& area) {
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter q(&layer);
    q.setRenderHints(p.renderHints());
    // The object's own matrix is applied as it is drawn, so a scaling grid
    // still cuts a filtered or blended clip.
    qreal ratio = p.device()->devicePixelRatioF();
    q.setTransform(p.transform() * QTransform::fromScale(ratio, ratio) *
                   QTransform::fromTranslate(-area.x(), -area.y()));
    ++layerNesting_;
    drawPlain(q, o, c, cx);
    --layerNesting_;
    return layer;
}

uint64_t MovieRenderer::layerVariant(const DisplayObject& o) {
    uint64_t filters = o.filters ? o.filters->digest : 0;
    return filters ^ (uint64_t(o.ratio) << 8 | o.blendMode) * 0x9E3779B97F4A7C15ull;
}

// The object's device box and what its filters add, within what the
// device shows plus what filters draw into it from outside.
QRect MovieRenderer::layerArea(const QPainter& p, const DisplayObject& o, const QTransform& t,
                               int margin) {
    QRect area = bounds().of(o, t).adjusted(-2, -2, 2, 2).toAlignedRect();
    area.adjust(-margin, -margin, margin, margin);
    // A widget measures itself in logical units, an image in pixels.
    qreal units = p.device()->devType() == QInternal::Image ? 1 : p.device()->devicePixelRatioF();
    QRect device(0, 0, int(p.device()->width() * units), int(p.device()->height() * units));
    area &= device.adjusted(-margin - 1, -margin - 1, margin + 1, margin + 1);
    if (qint64(area.width()) * area.height() > Limits::kMaxLayerPixels) return {};
    return area;
}

void MovieRenderer::drawCharacter(QPainter& p, const DisplayObject& o, const Character& c,
                                  const CxForm& cx) {
    if (auto* s = std::get_if<DefineShape>(&c)) return drawStillShape(p, cache_.shape(*s), cx);
    if (auto* m = std::get_if<DefineMorphShape>(&c))
        return drawShape(p, cache_.morph(*m, o.ratio), cx);
    if (auto* t = std::get_if<DefineText>(&c)) return text().drawText(p, *t, cx);
    if (auto* v = std::get_if<VideoDef>(&c)) return video_.draw(p, *v, o.ratio, cx, high_);
    if (o.sprite) {
        // Forced smoothing reaches the shapes the clip places, not its
        // drawing nor what its clips place.
        bool outerSmooth = forceSmoothing_;
        forceSmoothing_ = false;
        if (ClipDrawing* d = o.sprite->drawing(); d && !d->empty()) drawShape(p, d->shape(), cx);
        // A movie loaded into the clip names the characters of its own file.
        const Movie* outer = current_;
        current_ = &o.sprite->movie();
        forceSmoothing_ = o.forceSmoothing;
        drawList(p, o.sprite->displayList(), cx, o.sprite->bitmaps());
        current_ = outer;
        forceSmoothing_ = outerSmooth;
        return;
    }
    for (const DisplayObject& part : o.children) {
        if (!spend()) return;
        drawObject(p, part, cx);
    }
}

void MovieRenderer::drawShape(QPainter& p, const CompiledShape& s, const CxForm& cx) {
    for (const ShapePart& part : s.parts) drawPart(p, part, cx);
}

// The device pixels a shape may touch: its box grown by its lines and by
// anti-aliasing.
QRect MovieRenderer::deviceArea(const CompiledShape& s, const QTransform& t) {
    QRectF box = t.mapRect(ObjectBounds::shapeBox(s));
    return box.adjusted(-2, -2, 2, 2).toAlignedRect();
}

// A shape drawn the same way as last frame is copied from its picture; the
// picture is drawn with the very transform, so the pixels are the same. On
// a device with more pixels than logical units the picture has as many
// pixels as the device, and lies on them.
void MovieRenderer::drawStillShape(QPainter& p, const CompiledShape& s, const CxForm& cx) {
    QTransform t = p.transform();
    qreal ratio = p.device()->devicePixelRatioF();
    QTransform device = t * QTransform::fromScale(ratio, ratio);
    LayerCache::Key key = LayerCache::keyOf(&s, device, cx, high_, forceSmoothing_ ? 1 : 0);
    QPoint at;
    bool seenBefore = false;
    const QImage* picture = layers_.find(key, at, seenBefore);
    QRect area = deviceArea(s, device);
    if (!picture && seenBefore &&
        qint64(area.width()) * area.height() <= LayerCache::kMaxPixelsPerPicture &&
        !area.isEmpty()) {
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter q(&image);
        q.setRenderHints(p.renderHints());
        q.setTransform(t * QTransform::fromTranslate(-area.x() / ratio, -area.y() / ratio));
        drawShape(q, s, cx);
        q.end();
        if (layers_.store(key, std::move(image), area.topLeft()))
            picture = layers_.find(key, at, seenBefore);
    }
    if (!picture) {
        layers_.markSeen(key);
        return drawShape(p, s, cx);
    }
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(at) / ratio, *picture);
    p.restore();
}

void MovieRenderer::drawPart(QPainter& p, const ShapePart& part, const CxForm& cx) {
    if (part.stroke) {
        drawStroke(p, part, cx);
    } else if (PaintBuilder::isBitmap(part.fill.kind)) {
        drawBitmapFill(p, part, cx);
    } else {
        p.fillPath(part.path, PaintBuilder::brush(part.fill, cx));
    }
}

void MovieRenderer::drawStroke(QPainter& p, const ShapePart& part, const CxForm& cx) {
    const LineStyle& line = part.line;
    // Widths are decided in device pixels, where cosmetic pens are measured.
    qreal ratio = p.device()->devicePixelRatioF();
    double scale = std::sqrt(std::abs(p.transform().determinant())) * ratio;
    QPen pen = PaintBuilder::pen(line, cx, scale);
    // Non-scaling lines keep their width whatever the object's scale along
    // the axes they name; only the stage's zoom widens them.
    if (line.noHScale || line.noVScale) {
        pen.setCosmetic(true);
        pen.setWidthF(std::max(1.0, line.width / 20.0 * viewScale_ * keptScale(p, line)));
    }
    p.save();
    const QImage* image =
        line.fill && PaintBuilder::isBitmap(line.fill->kind) ? bitmap(*line.fill) : nullptr;
    if (image) {
        pen.setBrush(PaintBuilder::bitmapBrush(*image, line.fill->bitmapMatrix, cx));
        p.setRenderHint(QPainter::SmoothPixmapTransform,
                        high_ && PaintBuilder::isSmooth(line.fill->kind));
    }
    if (line.pixelHinting)
        strokeHinted(p, part.path, pen, scale);
    else if (StrokeCaps::differ(line) && !pen.isCosmetic())
        p.fillPath(StrokeCaps::outline(part.path, pen, line.startCap, line.endCap), pen.brush());
    else
        p.strokePath(part.path, pen);
    p.restore();
}

// What still widens a non-scaling line: the object's vertical scale when
// only horizontal scaling is ignored, its horizontal scale for the reverse.
double MovieRenderer::keptScale(const QPainter& p, const LineStyle& line) const {
    if (line.noHScale && line.noVScale) return 1;
    QTransform t = p.transform();
    double perObjectUnit = p.device()->devicePixelRatioF() * 20 / viewScale_;
    return line.noHScale ? std::hypot(t.m21(), t.m22()) * perObjectUnit
                         : std::hypot(t.m11(), t.m12()) * perObjectUnit;
}

// A pixel-hinted line lies on whole device pixels: its points move to pixel
// centres for an odd width in pixels, to pixel corners for an even one.
void MovieRenderer::strokeHinted(QPainter& p, const QPainterPath& path, QPen pen, double scale) {
    qreal ratio = p.device()->devicePixelRatioF();
    QTransform t = p.transform() * QTransform::fromScale(ratio, ratio);
    double width = std::max(1.0, std::round(pen.widthF() * (pen.isCosmetic() ? 1 : scale)));
    double offset = std::fmod(width, 2) == 1 ? 0.5 : 0;
    QPainterPath device = t.map(path);
    for (int i = 0; i < device.elementCount(); ++i) {
        QPainterPath::Element e = device.elementAt(i);
        device.setElementPositionAt(i, std::floor(e.x) + offset, std::floor(e.y) + offset);
    }
    QBrush brush = pen.brush();
    brush.setTransform(brush.transform() * t);
    pen.setBrush(brush);
    pen.setCosmetic(false);
    pen.setWidthF(width);
    p.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    p.strokePath(device, pen);
}

const QImage* MovieRenderer::bitmap(const FillStyle& fill) {
    if (const auto& surface = fill.surface) {
        if (surface->disposed()) return nullptr;
        ScriptImage& kept = scriptImages_[surface.get()];
        if (kept.surface.lock() != surface || kept.version != surface->version() ||
            kept.image.isNull()) {
            kept.surface = surface;
            kept.version = surface->version();
            kept.image = ClipBitmaps::image(*surface);
        }
        return &kept.image;
    }
    const Character* c = current_->character(fill.bitmapId);
    const auto* b = c ? std::get_if<BitmapDef>(c) : nullptr;
    return b && !b->image.isNull() ? &b->image : nullptr;
}

// Repeating fills tile through the brush; clipped ones draw the picture once
// inside the area, its edge pixels carried on to the area's border. Hard
// fills are never smoothed.
void MovieRenderer::drawBitmapFill(QPainter& p, const ShapePart& part, const CxForm& cx) {
    const QImage* image = bitmap(part.fill);
    if (!image) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    high_ && (forceSmoothing_ || PaintBuilder::isSmooth(part.fill.kind)));
    if (PaintBuilder::isClipped(part.fill.kind)) {
        QTransform toPicture = ColorMath::toQt(part.fill.bitmapMatrix);
        QRect wanted = toPicture.inverted().mapRect(part.path.boundingRect()).toAlignedRect();
        QPoint origin;
        QImage grown = EdgePadding::padded(*image, wanted, origin);
        p.setClipPath(part.path, Qt::IntersectClip);
        p.setTransform(toPicture * p.transform());
        p.drawImage(QPointF(-origin),
                    ColorMath::isIdentity(cx) ? grown : PaintBuilder::transformed(grown, cx));
    } else {
        p.fillPath(part.path, PaintBuilder::bitmapBrush(*image, part.fill.bitmapMatrix, cx));
    }
    p.restore();
}

// The area a clip layer lets through: the fills of its shapes, in the clip
// object's own coordinates.
QPainterPath MovieRenderer::clipPath(const DisplayObject& o, const QTransform& t, int nesting) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    const Character* c = current_->character(o.characterId);
    if ((!c && !o.sprite) || nesting > Limits::kMaxInstanceNesting || !spend()) return out;
    if (auto* s = c ? std::get_if<DefineShape>(c) : nullptr) addShapeArea(out, cache_.shape(*s), t);
    if (auto* m = c ? std::get_if<DefineMorphShape>(c) : nullptr)
        addShapeArea(out, cache_.morph(*m, o.ratio), t);
    if (o.sprite) {
        if (ClipDrawing* d = o.sprite->drawing(); d && !d->empty())
            addShapeArea(out, d->shape(), t);
        for (const auto& [depth, child] : o.sprite->displayList())
            out.addPath(clipPath(child, ColorMath::toQt(child.matrix) * t, nesting + 1));
    }
    for (const DisplayObject& part : o.children)
        out.addPath(clipPath(part, ColorMath::toQt(part.matrix) * t, nesting + 1));
    return out;
}

void MovieRenderer::addShapeArea(QPainterPath& out, const CompiledShape& s, const QTransform& t) {
    for (const ShapePart& part : s.parts)
        if (!part.stroke) out.addPath(t.map(part.path));
}

}  // namespace swf
