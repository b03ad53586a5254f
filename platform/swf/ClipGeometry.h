#pragma once

#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/avm1/Value.h"

namespace swf {

namespace avm1 {
class Vm;
}
class Timeline;

// The movie clip members that ask where things are: _width and _height,
// _xmouse and _ymouse, getBounds, getRect, hitTest, localToGlobal,
// globalToLocal, and dragging (startDrag, stopDrag, _droptarget).
class ClipGeometry {
  public:
    // The clip a value names: a clip, or a path read from `from`.
    using Resolve = std::function<Timeline*(const avm1::Value&, Timeline& from)>;
    using PathOf = std::function<QString(const Timeline&)>;
    ClipGeometry(avm1::Vm& vm, const Movie& movie, Resolve resolve, PathOf slashPath)
        : vm_(vm),
          geometry_(movie),
          resolve_(std::move(resolve)),
          path_(std::move(slashPath)),
          roundedNoBounds_(movie.header().version >= 8) {}

    // Reads a property; false when `key` (lower case) is none of those.
    bool get(Timeline& t, const QString& key, avm1::Value& out);
    // _width and _height as the scales that give them: nullopt when `key`
    // is neither, else the new _xscale and _yscale (none: leave them).
    std::optional<std::vector<std::pair<QString, double>>> scalesFor(Timeline& t,
                                                                     const QString& key, double n);
    // Calls a method by name; false when it is none of those.
    bool call(Timeline& t, const QString& name, std::vector<avm1::Value>& args,
              avm1::Value& result);

    // The pointer in stage twips; a dragged clip follows it.
    void setMouse(QPointF twips);
    QPointF mouse() const { return mouse_; }
    // Device pixels to a stage pixel: the reference reads the pointer in a
    // clip's space from the clip's placement on the screen's pixels.
    void setViewScale(double devicePixelsPerPixel) { viewScale_ = devicePixelsPerPixel; }
    void forget(const Timeline* t);
    DisplayGeometry& geometry() { return geometry_; }
    void setRoot(Timeline* root) { root_ = root; }

  private:
    avm1::Value bounds(Timeline& t, const avm1::Value& space);
    avm1::Value hitTest(Timeline& t, std::vector<avm1::Value>& args);
    void mapPoint(const avm1::Value& point, const QTransform& m);
    void startDrag(Timeline& t, std::vector<avm1::Value>& args);
    void follow();
    QString dropTarget(const Timeline& dragged);
    Timeline* clipUnder(Timeline& t, const QTransform& m, const Timeline& skip, int nesting);
    QRectF stageBox(const Timeline& t);
    QPointF mouseIn(const Timeline& t) const;

    avm1::Vm& vm_;
    DisplayGeometry geometry_;
    Resolve resolve_;
    PathOf path_;
    Timeline* root_ = nullptr;
    QPointF mouse_;
    double viewScale_ = 1;
    Timeline* dragged_ = nullptr;
    QPointF dragOffset_;                // parent twips from the pointer to the clip
    std::optional<QRectF> dragBounds_;  // parent twips
    QString dropTarget_;
    // The reference reports an empty clip's bounds in another clip's space
    // as the float nearest them once code of version 8 or later asked for
    // bounds, or when the player's movie is of version 8 or later: for good.
    bool roundedNoBounds_ = false;
};

}  // namespace swf
