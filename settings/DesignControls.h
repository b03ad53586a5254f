#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TImage;

// The controls both settings windows are made of, each put at its design
// place with its design colours in one call, so a window's setup function
// reads like its list of controls.
class DesignControls {
  public:
    // The cream background of the windows' group boxes.
    static const QColor kCream;

    static QPushButton* Button(QWidget* parent, const QString& caption, const QRect& place);
    // A label sized to its text, its top-left corner at `place`.
    static QLabel* Label(QWidget* parent, const QString& text, const QPoint& place);
    static QGroupBox* CreamGroupBox(QWidget* parent, const QString& caption, const QRect& place);
    // Gives any control the cream background.
    static void SetCream(QWidget* control);
    static void SetTextColor(QWidget* control, const QColor& color);
    // The background picture, stretched over the whole of its parent and
    // kept behind the parent's other controls.
    static TImage* Background(QWidget* parent);

  private:
    static QImage BackgroundPicture();
};
