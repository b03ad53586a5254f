#pragma once

#include <QColor>
#include <QFrame>

// A panel: a plain container with a coloured background and a bevel
// (raised by default, one pixel wide).
class TPanel : public QFrame {
    Q_OBJECT
  public:
    enum class Bevel { None, Raised, Lowered };

    explicit TPanel(QWidget* parent);
    void SetColor(const QColor& color);
    // The outer bevel, and optionally an inner one `innerWidth` pixels wide.
    void SetBevel(Bevel outer, Bevel inner = Bevel::None, int innerWidth = 0);
};
