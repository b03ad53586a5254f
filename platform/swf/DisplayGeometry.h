#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>

#include "platform/swf/CharacterCache.h"
#include "platform/swf/DisplayObject.h"
#include "platform/swf/Movie.h"

namespace swf {

class Timeline;

// Where things are, for script and the mouse: the boxes the objects'
// definitions give (shapes' and texts' declared bounds, sprites' and
// buttons' the union of their parts), hit tests by box or by shape, and the
// way from a timeline's space to the stage's. Everything is in twips.
class DisplayGeometry {
  public:
    explicit DisplayGeometry(const Movie& movie) : movie_(movie) {}

    // `t` maps the object's own space (its matrix not included) elsewhere.
    // A box is none where the object shows nothing, and one of no size
    // where a placement scaled to nothing collapses what it shows: that
    // still stands at a point.
    using Box = std::optional<QRectF>;
    Box extent(const DisplayObject& o, const QTransform& t, int nesting = 0);
    Box contentExtent(const Timeline& timeline, const QTransform& t, int nesting = 0);
    // The same with no box as a null rectangle.
    QRectF bounds(const DisplayObject& o, const QTransform& t, int nesting = 0) {
        return extent(o, t, nesting).value_or(QRectF());
    }
    QRectF contentBounds(const Timeline& timeline, const QTransform& t, int nesting = 0) {
        return contentExtent(timeline, t, nesting).value_or(QRectF());
    }
    // Whether `p` falls on what the object shows: on its box, or with
    // `shape` on its filled and stroked areas.
    bool hits(const DisplayObject& o, const QTransform& t, QPointF p, bool shape, int nesting = 0);
    bool hitsContent(const Timeline& timeline, const QTransform& t, QPointF p, bool shape,
                     int nesting = 0);
    // A button's hit area, its parts of the hit state; `owner` lists it.
    bool hitsButton(const Timeline& owner, const DisplayObject& button, const QTransform& t,
                    QPointF p);

    // The placement a timeline is shown by in its parent (the root's own,
    // made on asking; null for clips taken off the list).
    static const DisplayObject* placementOf(const Timeline& timeline);
    static DisplayObject* placementOf(Timeline& timeline);
    // Maps a timeline's own space to the stage's.
    static QTransform toStage(const Timeline& timeline);
    // Script sets _xscale, _yscale or _rotation on a placement's matrix; the
    // other two stay as they read.
    static void setScaleOrRotation(Matrix& m, const QString& property, double value);
    // A clip's _xscale, _yscale or _rotation: as script last set them, else
    // as its matrix gives them; and setting one, which keeps the others.
    static double scaleOrRotation(const DisplayObject& o, const QString& property);
    static void setScaleOrRotation(DisplayObject& o, const QString& property, double value);

  private:
    bool hitsGlyphs(const DefineText& text, const QTransform& t, QPointF p);
    static void setScaledRotation(Matrix& m, double sx, double sy, double r);
    bool hitsCharacter(uint16_t id, uint16_t ratio, const QTransform& t, QPointF p, bool shape,
                       int nesting = 0);
    bool hitsShape(const CompiledShape& s, const QTransform& t, QPointF p, bool shape);

    const Movie& movie_;
    const Movie* current_ = &movie_;  // whose characters the list measured now names
    CharacterCache cache_;
};

}  // namespace swf
