/*
 * Maps a panel's two bevels onto the one frame QFrame draws; the colour shows only because the
 * constructor turns on background filling.
 */
#include "platform/ui/TPanel.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    SetBevel(Bevel::Raised);
}

void TPanel::SetColor(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

void TPanel::SetBevel(Bevel outer, Bevel inner, int innerWidth) {
    const bool sunken = (inner == Bevel::Lowered) || (outer == Bevel::Lowered);
    setFrameShape(outer == Bevel::None && inner == Bevel::None ? QFrame::NoFrame : QFrame::Panel);
    setFrameShadow(sunken ? QFrame::Sunken : QFrame::Raised);
    // An outer bevel adds one pixel: Raised with an inner width of 2 gives 3.
    setLineWidth(outer == Bevel::None ? innerWidth : 1 + innerWidth);
}
