#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include "platform/swf/Geometry.h"

namespace swf {

// How the movie's frame is fitted to the window it is shown in: the scale
// mode script reads and sets as Stage.scaleMode, and the window edges that
// Stage.align keeps the frame to where it does not fill the window.
class StageFit {
  public:
    enum class Mode { ShowAll, ExactFit, NoBorder, NoScale };
    // A mode by its name, in any case ("noScale", "NoScale"); unknown
    // names are showAll, as the reference takes them.
    static Mode modeNamed(const QString& name);
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    // The edges as letters of "LTRB" in any case; none centres the frame.
    void setAlign(const QString& letters);

    // Stage twips to the pixels of `window`, where the frame `frame` is drawn.
    QTransform transform(const Rect& frame, const QRectF& window) const;
    // The stage's size in pixels as script reads it: the window's with
    // noScale, else the frame's.
    QSizeF stageSize(const Rect& frame, const QSizeF& window) const;
    // The frame's own size in pixels.
    static QSizeF frameSize(const Rect& frame);

  private:
    static double offset(double free, bool nearEdge, bool farEdge);

    Mode mode_ = Mode::ShowAll;
    bool left_ = false, right_ = false, top_ = false, bottom_ = false;
};

}  // namespace swf
